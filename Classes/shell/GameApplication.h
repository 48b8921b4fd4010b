#pragma once
// The application object: one per process, made by the first renderer start and never destroyed
// by the game. Its launch configures the director and asks the host for the opening video; no
// scene runs until the host's nativeCallback.

#include "engine/host/Application.h"

class GameApplication : public engine::Application {
  public:
    // The launch: design resolution 1024 x 768 with no border, statistics off, frame interval
    // 1/60 s, the window size logged, video 20 asked of the host. Always true.
    bool applicationDidFinishLaunching() override;
    // Pauses the director, then the background music, then every sound effect: nothing is
    // heard in the background, also of a screen made there.
    void applicationDidEnterBackground() override;
    // Resumes the director, then the background music, then the sound effects.
    void applicationWillEnterForeground() override;
};
