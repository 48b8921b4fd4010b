#include "PlayerWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "PlayerBackend.h"
#include "engine/core/View.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/SdlBackend.h"

namespace {

// The GLES backend in the window: presenting is the host's, so the frame is swapped to the
// window when the next one begins. Until then the back buffer holds it, which is what a snapshot
// reads.
class GlesWindowBackend : public engine::RenderBackend {
  public:
    GlesWindowBackend(std::unique_ptr<engine::GlesBackend> gles, SDL_Window* window)
        : gles_(std::move(gles)), window_(window) {}
    void beginFrame() override {
        if (unshown_) SDL_GL_SwapWindow(window_);
        unshown_ = false;
        gles_->beginFrame();
    }
    void drawQuad(const engine::Quad& quad) override { gles_->drawQuad(quad); }
    void endFrame() override {
        gles_->endFrame();
        unshown_ = true;
    }
    bool saveSnapshot(const std::string& pngPath) override { return gles_->saveSnapshot(pngPath); }
    engine::GlesBackend& gles() { return *gles_; }

  private:
    std::unique_ptr<engine::GlesBackend> gles_;
    SDL_Window* window_;
    bool unshown_ = false;
};

engine::RenderBackend* innerBackend() {
    auto* wrapper = dynamic_cast<PlayerBackend*>(engine::EngineHost::backend());
    return wrapper ? &wrapper->inner() : nullptr;
}

// The engine's window backend, found through the player's wrapper.
engine::SdlBackend* windowBackend() {
    return dynamic_cast<engine::SdlBackend*>(innerBackend());
}

engine::GlesBackend* glesBackend() {
    auto* w = dynamic_cast<GlesWindowBackend*>(innerBackend());
    return w ? &w->gles() : nullptr;
}

// Without a display SDL falls back to drivers whose windows nobody sees; that is no window to
// play in, unless someone asked for such a driver on purpose.
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (!std::strcmp(driver, "offscreen") ||
                                !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"));
    if (invisible && !(asked && *asked)) {
        std::fprintf(stderr, "wheelora-player: no display (SDL video driver %s)\n", driver);
        return true;
    }
    return false;
}

}  // namespace

PlayerWindow::PlayerWindow() = default;

PlayerWindow::~PlayerWindow() {
    if (glContext_) {
        // The engine's surface goes first, deleting its GL objects in their context.
        engine::EngineHost::reset();
        SDL_GL_DeleteContext(glContext_);
    }
    if (glWindow_) {
        SDL_DestroyWindow(glWindow_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool PlayerWindow::open(const std::string& title, int width, int height, Renderer renderer) {
    title_ = title;
    width_ = width;
    height_ = height;
    renderer_ = renderer;
    if (renderer == Renderer::Gles) {
        // An ES 2 context made through EGL, so the engine finds it as an Android host's.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "wheelora-player: no video (%s)\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        glWindow_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (glWindow_) glContext_ = SDL_GL_CreateContext(glWindow_);
        if (!glContext_ || invisibleDriver()) {
            if (!glContext_)
                std::fprintf(stderr, "wheelora-player: the GLES window does not open (%s)\n",
                             SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(glWindow_, glContext_);
        SDL_GL_SetSwapInterval(1);
        SDL_SetWindowMinimumSize(glWindow_, 320, 240);
        SDL_GL_GetDrawableSize(glWindow_, &width, &height);
        return true;
    }
    pending_ = engine::SdlBackend::createWindow(title, width, height);
    if (!pending_) {
        std::fprintf(stderr, "wheelora-player: the window does not open (%s)\n", SDL_GetError());
        return false;
    }
    if (invisibleDriver()) {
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
    if (renderer_ == Renderer::Gles) {
        SDL_Window* window = glWindow_;
        return [window](int w, int h) -> std::unique_ptr<engine::RenderBackend> {
            std::unique_ptr<engine::RenderBackend> b =
                engine::EngineHost::defaultBackendFactory()(w, h);
            auto* gles = dynamic_cast<engine::GlesBackend*>(b.get());
            if (!gles) return b;  // no GL context after all: the software surface
            b.release();
            return std::make_unique<GlesWindowBackend>(std::unique_ptr<engine::GlesBackend>(gles),
                                                       window);
        };
    }
    return [this](int w, int h) -> std::unique_ptr<engine::RenderBackend> {
        if (pending_) return std::move(pending_);
        return engine::SdlBackend::createWindow(title_, w, h);
    };
}

void PlayerWindow::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    int outW = width, outH = height;
    if (engine::GlesBackend* g = glesBackend()) {
        SDL_GL_GetDrawableSize(glWindow_, &outW, &outH);
        if (!g->resize(outW, outH)) return;
    } else if (engine::SdlBackend* b = windowBackend()) {
        SDL_GetRendererOutputSize(b->renderer(), &outW, &outH);
        if (!b->resize(outW, outH)) return;
    } else {
        return;
    }
    width_ = width;
    height_ = height;
    engine::View::shared().setFrameSize(float(outW), float(outH));
}

engine::Vec2 PlayerWindow::toSurface(int x, int y) const {
    int w = 0, h = 0;
    if (engine::SdlBackend* b = windowBackend()) {
        w = b->width();
        h = b->height();
    } else if (engine::GlesBackend* g = glesBackend()) {
        w = g->width();
        h = g->height();
    }
    if (w <= 0 || h <= 0 || width_ <= 0 || height_ <= 0) return {float(x), float(y)};
    // Window pixels and drawing pixels differ on high-density screens.
    return {float(x) * float(w) / float(width_), float(y) * float(h) / float(height_)};
}
