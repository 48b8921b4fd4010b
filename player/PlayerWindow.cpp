#include "PlayerWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PlayerBackend.h"
#include "engine/base/Log.h"
#include "engine/core/View.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/SdlBackend.h"

namespace {

const char* const kStatusFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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

// The engine's software surface, found through the player's wrapper.
engine::SdlBackend* gameBackend() {
    return dynamic_cast<engine::SdlBackend*>(innerBackend());
}

// The engine's GLES backend in the window, found the same way.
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
    if (font_) TTF_CloseFont(font_);
    if (statusText_) SDL_DestroyTexture(statusText_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (glContext_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlayerWindow::open(const std::string& title, int width, int height, Renderer renderer) {
    kind_ = renderer;
    title_ = title;
    if (kind_ == Renderer::Gles) {
        // An ES 2 context made through EGL, so the engine finds it as an Android host's.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "wheelora-player: the window does not open (%s)\n", SDL_GetError());
        return false;
    }
    if (invisibleDriver()) return false;
    if (kind_ == Renderer::Gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No band: the game fills the window, and the status line goes to the title.
        width_ = width;
        height_ = height;
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (window_) glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) {
            std::fprintf(stderr, "wheelora-player: the GLES window does not open (%s)\n",
                         SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, glContext_);
        if (engine::GlesBackend::createForCurrentContext(width, height)) {
            SDL_GL_SetSwapInterval(1);
            SDL_SetWindowMinimumSize(window_, 320, 240);
            return true;
        }
        // A context the engine cannot draw with (no ES 2 shaders, say) would leave the window
        // black: the game is played in the software window instead.
        std::fprintf(stderr,
                     "wheelora-player: the engine cannot draw with this window's OpenGL ES "
                     "context; drawing in software\n");
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        kind_ = Renderer::Software;
    }
    width_ = width;
    height_ = height + kStatusHeight;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "wheelora-player: the window does not open (%s)\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240 + kStatusHeight);
    return true;
}

engine::EngineHost::BackendFactory PlayerWindow::backendFactory() {
    if (kind_ == Renderer::Gles) {
        SDL_Window* window = window_;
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
    return [](int w, int h) -> std::unique_ptr<engine::RenderBackend> {
        return engine::SdlBackend::createOffscreen(w, h);
    };
}

int PlayerWindow::bandHeight() const {
    return statusShown_ && kind_ == Renderer::Software ? kStatusHeight : 0;
}

int PlayerWindow::bandPixels() const {
    if (!bandHeight() || !renderer_ || height_ <= 0) return 0;
    int outW = width_, outH = height_;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return kStatusHeight * outH / height_;
}

void PlayerWindow::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    int outW = width, outH = height;
    if (kind_ == Renderer::Gles) {
        engine::GlesBackend* g = glesBackend();
        if (!g) return;
        SDL_GL_GetDrawableSize(window_, &outW, &outH);
        if (!g->resize(outW, outH)) return;
        engine::View::shared().setFrameSize(float(outW), float(outH));
        return;
    }
    engine::SdlBackend* b = gameBackend();
    if (!b) return;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const int gameH = outH - bandPixels();
    if (gameH <= 0 || !b->resize(outW, gameH)) return;
    engine::View::shared().setFrameSize(float(outW), float(gameH));
}

bool PlayerWindow::isOnGame(int x, int y) const {
    (void)x;
    return y >= bandHeight();
}

engine::Vec2 PlayerWindow::toSurface(int x, int y) const {
    int w = 0, h = 0;
    if (engine::SdlBackend* b = gameBackend()) {
        w = b->width();
        h = b->height();
    } else if (engine::GlesBackend* g = glesBackend()) {
        w = g->width();
        h = g->height();
    }
    const int band = bandHeight();
    const int gameH = height_ - band;
    if (w <= 0 || h <= 0 || width_ <= 0 || gameH <= 0) return {float(x), float(y)};
    // Window pixels and drawing pixels differ on high-density screens.
    const float sx = float(w) / float(width_), sy = float(h) / float(gameH);
    return {std::clamp(float(x) * sx, 0.0f, float(w - 1)),
            std::clamp(float(y - band) * sy, 0.0f, float(h - 1))};
}

void PlayerWindow::toggleStatus() {
    statusShown_ = !statusShown_;
    if (kind_ == Renderer::Gles) {
        // The line is in the title: the window keeps its size.
        if (!statusShown_ && window_) SDL_SetWindowTitle(window_, title_.c_str());
        titleShown_.clear();
        return;
    }
    // The game keeps its size: the window grows or shrinks by the band.
    const int h = height_ + (statusShown_ ? kStatusHeight : -kStatusHeight);
    SDL_SetWindowMinimumSize(window_, 320, 240 + (statusShown_ ? kStatusHeight : 0));
    SDL_SetWindowSize(window_, width_, h);
    height_ = h;
}

void PlayerWindow::compose(const std::string& status) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const int band = bandPixels();
    engine::SdlBackend* b = gameBackend();
    SDL_Surface* s = b ? b->surface() : nullptr;
    if (s) {
        if (!frame_ || frameW_ != s->w || frameH_ != s->h) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
            frameW_ = s->w;
            frameH_ = s->h;
            // Copied, not blended: the frame's alpha is not what the screen shows.
            if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        }
        if (frame_) {
            if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
            SDL_UpdateTexture(frame_, nullptr, s->pixels, s->pitch);
            if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
            // One to one: no scaling, so no pixel changes on its way to the screen.
            SDL_Rect to{0, band, s->w, s->h};
            SDL_RenderCopy(renderer_, frame_, nullptr, &to);
        }
    }
    if (band <= 0) return;
    int outW = width_, outH = height_;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
    SDL_Rect strip{0, 0, outW, band};
    SDL_RenderFillRect(renderer_, &strip);
    if (status != statusShownText_ || !statusText_) {
        if (statusText_) SDL_DestroyTexture(statusText_);
        statusText_ = nullptr;
        statusShownText_ = status;
        if (!font_ && !fontFailed_) {
            if (!TTF_WasInit() && TTF_Init() != 0) {
                fontFailed_ = true;
            } else if (!(font_ = TTF_OpenFont(kStatusFont, 15))) {
                fontFailed_ = true;
                engine::log("player: cannot open %s; the status line has no text", kStatusFont);
            }
        }
        if (font_ && !status.empty()) {
            SDL_Color white{230, 232, 240, 255};
            if (SDL_Surface* t = TTF_RenderUTF8_Blended(font_, status.c_str(), white)) {
                statusText_ = SDL_CreateTextureFromSurface(renderer_, t);
                SDL_FreeSurface(t);
            }
        }
    }
    if (statusText_) {
        int w = 0, h = 0;
        SDL_QueryTexture(statusText_, nullptr, nullptr, &w, &h);
        SDL_Rect to{8, (band - h) / 2, w, h};
        SDL_RenderCopy(renderer_, statusText_, nullptr, &to);
    }
}

void PlayerWindow::present(const std::string& status) {
    if (kind_ == Renderer::Gles) {
        // The backend swaps its frame when the next one begins; the line goes to the title.
        if (statusShown_ && window_ && status != titleShown_) {
            titleShown_ = status;
            SDL_SetWindowTitle(window_, (title_ + "   " + status).c_str());
        }
        return;
    }
    if (!renderer_) return;
    compose(status);
    SDL_RenderPresent(renderer_);
}

bool PlayerWindow::readShown(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (kind_ == Renderer::Gles) {
        // The back buffer holds the last frame until the next one begins.
        engine::GlesBackend* g = glesBackend();
        if (!g || !g->readPixels(rgba)) return false;
        width = g->width();
        height = g->height();
        return true;
    }
    if (!renderer_) return false;
    compose(statusShownText_);
    if (frameW_ <= 0 || frameH_ <= 0) return false;
    width = frameW_;
    height = frameH_;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    SDL_Rect game{0, bandPixels(), width, height};
    return SDL_RenderReadPixels(renderer_, &game, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) ==
           0;
}
