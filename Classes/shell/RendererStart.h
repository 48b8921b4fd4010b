#pragma once
// The renderer start: what the game does each time the host creates the engine's drawing
// surface (EngineHost::init calls it through the hook that registerRendererStart installs).
//
// The first start of the process sets the view's frame size, logs it, makes the one
// GameApplication and runs it (the launch). A later start is a re-created drawing context: the
// surface is new, so the drawing state is rebuilt (every cached texture reloaded onto it) and
// "event_come_to_foreground" is posted; no application, no launch, no video request, and the
// running scene goes on. Whether the director already has its view is told by whether the
// application exists: the launch is what gives the director its view.

// Runs the renderer start for a surface of width x height pixels.
void rendererStart(int width, int height);
// Installs rendererStart as EngineHost's renderer-start hook (idempotent). Loading
// libwheelora.so does this; programs and tests that link the game statically call it.
void registerRendererStart();
// Forgets the launch for the next test: deletes the application, puts the global variables back
// to their initial values, gives up the story's video manager and resets EngineHost. Tests only; a
// real host never restarts.
void resetLaunchForTests();
