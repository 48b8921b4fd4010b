/*
 * Makes the SDL window before the engine starts and holds it in pending_ until the factory's first
 * call hands it over. After that the window's backend is looked up through the running engine
 * host, and without one resized changes nothing and toSurface returns the position as it came. So
 * open comes first, then the engine start with backendFactory, then resize and mouse calls.
 */
#include "PlayerWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "PlayerBackend.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"

namespace {

// The engine's window backend, found through the player's wrapper.
engine::SdlBackend* windowBackend() {
    auto* wrapper = dynamic_cast<PlayerBackend*>(engine::EngineHost::backend());
    return wrapper ? dynamic_cast<engine::SdlBackend*>(&wrapper->inner()) : nullptr;
}

}  // namespace

PlayerWindow::PlayerWindow() = default;
PlayerWindow::~PlayerWindow() = default;

bool PlayerWindow::open(const std::string& title, int width, int height) {
    title_ = title;
    width_ = width;
    height_ = height;
    pending_ = engine::SdlBackend::createWindow(title, width, height);
    if (!pending_) {
        std::fprintf(stderr, "wheelora-player: the window does not open (%s)\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers whose windows nobody sees; that is no window
    // to play in, unless someone asked for such a driver on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (!std::strcmp(driver, "offscreen") ||
                                !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"));
    if (invisible && !(asked && *asked)) {
        std::fprintf(stderr, "wheelora-player: no display (SDL video driver %s)\n", driver);
        pending_.reset();
        return false;
    }
    if (SDL_Window* w = SDL_RenderGetWindow(pending_->renderer())) {
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowMinimumSize(w, 320, 240);
    }
    return true;
}

engine::EngineHost::BackendFactory PlayerWindow::backendFactory() {
    // The move leaves pending_ null, so a second call makes a new window under the same title. The
    // lambda keeps this, so the PlayerWindow must outlive the factory's use.
    return [this](int w, int h) -> std::unique_ptr<engine::RenderBackend> {
        if (pending_) return std::move(pending_);
        return engine::SdlBackend::createWindow(title_, w, h);
    };
}

void PlayerWindow::resized(int width, int height) {
    engine::SdlBackend* b = windowBackend();
    if (!b || width <= 0 || height <= 0) return;
    int outW = width, outH = height;
    SDL_GetRendererOutputSize(b->renderer(), &outW, &outH);
    // The stored window size changes only once the surface has changed, so toSurface keeps
    // dividing by the size that goes with the surface in use.
    if (!b->resize(outW, outH)) return;
    width_ = width;
    height_ = height;
    engine::View::shared().setFrameSize(float(outW), float(outH));
}

engine::Vec2 PlayerWindow::toSurface(int x, int y) const {
    engine::SdlBackend* b = windowBackend();
    // A window 1024 wide over a surface 2048 wide turns x 100 into 200. The size check also keeps
    // the division away from zero.
    if (!b || width_ <= 0 || height_ <= 0) return {float(x), float(y)};
    // Window pixels and drawing pixels differ on high-density screens.
    return {float(x) * float(b->width()) / float(width_),
            float(y) * float(b->height()) / float(height_)};
}
