#pragma once
// The player's window (1024 x 768 by default, resizable), handed to the engine as its drawing
// surface at the renderer start. The software renderer draws through the engine's SDL backend;
// the GLES one opens an SDL window with an OpenGL ES 2 context made through EGL (as an Android
// host's surface view has one) and lets the engine's default choice find it current, so the
// library takes the same path as inside that host. A resized window gets a drawing surface and a
// view frame of its new size, so the game's screen fit decides what shows, as on a device of that
// shape.

#include <memory>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/host/EngineHost.h"

namespace engine {
class SdlBackend;
}
struct SDL_Window;

class PlayerWindow {
  public:
    // What draws the frames.
    enum class Renderer { Software, Gles };

    PlayerWindow();
    ~PlayerWindow();

    // Opens the window; false (with a message on standard error) when it cannot be made.
    bool open(const std::string& title, int width, int height,
              Renderer renderer = Renderer::Software);
    // The factory for EngineHost: the opened window first, a new window for a later renderer
    // start (software); the GLES backend on the window's current context (GLES).
    engine::EngineHost::BackendFactory backendFactory();
    // The window's size changed to width x height (window pixels).
    void resized(int width, int height);
    // A mouse position in window pixels as a surface pixel.
    engine::Vec2 toSurface(int x, int y) const;

  private:
    std::unique_ptr<engine::SdlBackend> pending_;
    Renderer renderer_ = Renderer::Software;
    SDL_Window* glWindow_ = nullptr;
    void* glContext_ = nullptr;
    std::string title_;
    int width_ = 0;
    int height_ = 0;
};
