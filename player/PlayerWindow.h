#pragma once
// The player's window: made through the engine's SDL backend (1024 x 768 by default, resizable),
// handed to the engine as its drawing surface at the renderer start. A resized window gets a
// drawing surface and a view frame of its new size, so the game's screen fit decides what shows,
// as on a device of that shape.

#include <memory>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/host/EngineHost.h"

namespace engine {
class SdlBackend;
}

class PlayerWindow {
  public:
    PlayerWindow();
    ~PlayerWindow();

    // Opens the window; false (with a message on standard error) when it cannot be made.
    bool open(const std::string& title, int width, int height);
    // The factory for EngineHost: the opened window first, a new window for a later renderer
    // start.
    engine::EngineHost::BackendFactory backendFactory();
    // The window's size changed to width x height (window pixels).
    void resized(int width, int height);
    // A mouse position in window pixels as a surface pixel.
    engine::Vec2 toSurface(int x, int y) const;

  private:
    std::unique_ptr<engine::SdlBackend> pending_;
    std::string title_;
    int width_ = 0;
    int height_ = 0;
};
