/*
 * Draws the engine's quads with SDL's 2D renderer, either into a memory surface or into a window.
 * Each frame runs beginFrame, any number of drawQuad calls, then endFrame; readPixels and
 * saveSnapshot fetch the picture. drawQuad maps the corners to pixels, gets an SDL texture from
 * entryFor, and prefers an exact rectangle copy in copyAligned over the two triangles of
 * drawGeometry. SDL textures are made on first use and hang on the engine textures' backend slots,
 * while textures_ records which ones hold a slot here. They belong to one renderer, so they must
 * be released before it is destroyed.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/core/View.h"

namespace engine {

// What the backend keeps per engine texture: the SDL texture and the state last set on it, so
// unchanged state is not set again.
struct SdlBackend::TextureEntry {
    // A null texture with an unchanged version also stops entryFor from trying again on every
    // draw.
    SDL_Texture* texture = nullptr;  // null when SDL refused it (logged once per version)
    // Lets drawQuad turn blending off when the quad's own alpha is 255 too.
    bool opaque = false;             // every pixel has alpha 255
    // No draw asks for this value, so the first one sets the mode.
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

namespace {

constexpr float kAlignSlack = 1e-3f;  // pixels: still "axis-aligned"
constexpr float kTexelSlack = 1e-2f;  // texels: still a whole source rectangle

bool near(float a, float b, float slack) {
    return std::fabs(a - b) < slack;
}

// Premultiplied maps to plain BLEND because entryFor and straightColor divide alpha out of the
// pixels and the quad colour beforehand.
SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The colour a quad is drawn with under SDL's straight-alpha blending (see the header).
Color4B straightColor(const Quad& q) {
    Color4B c = q.color;
    // Alpha 0 would divide by zero and alpha 255 changes nothing, so both are left alone.
    if (q.blend == BlendMode::Premultiplied && c.a > 0 && c.a < 255) {
        auto un = [&](std::uint8_t v) {
            // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap is for a channel larger than its alpha, which would overflow a byte.
            return std::uint8_t(std::min(255, (v * 255 + c.a / 2) / c.a));
        };
        c = Color4B{un(c.r), un(c.g), un(c.b), c.a};
    }
    return c;
}

bool validSize(int w, int h) {
    return w > 0 && h > 0 && w <= Texture::kMaxSide && h <= Texture::kMaxSide;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::createOffscreen(int w, int h) {
    if (!validSize(w, h)) {
        log("SdlBackend: offscreen size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return nullptr;
    }
    // SDL reads this hint when a renderer is created, so it must come first. With batching, draws
    // may wait in a queue until SDL_RenderFlush, which is why endFrame and readPixels call it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        log("SdlBackend: cannot make a %d x %d software renderer: %s", w, h, SDL_GetError());
        // Dropping b runs the destructor, which frees whatever had been made; createWindow relies
        // on the same.
        return nullptr;
    }
    b->width_ = w;
    b->height_ = h;
    return b;
}

std::unique_ptr<SdlBackend> SdlBackend::createWindow(const std::string& title, int w, int h) {
    if (!validSize(w, h)) {
        log("SdlBackend: window size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlBackend: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // Set as soon as the object exists, so that each later failure still balances
    // SDL_InitSubSystem through the destructor.
    b->videoInitialised_ = true;
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_SHOWN);
    if (!b->window_) {
        log("SdlBackend: cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return nullptr;
    }
    // Render-to-texture support is requested for makeTarget; a software renderer is the second
    // choice.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        log("SdlBackend: cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    b->width_ = w;
    b->height_ = h;
    if (!b->makeTarget()) return nullptr;
    return b;
}

// Makes the frame texture that a window's frames are drawn into, and leaves it bound as the render
// target. Called once at creation and again by resize, when the old texture has the wrong size.
bool SdlBackend::makeTarget() {
    if (target_) {
        // Unbind the old texture before destroying it, since it is the current target.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!SDL_RenderTargetSupported(renderer_)) return true;  // draws straight to the window
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_,
                                height_);
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
        log("SdlBackend: cannot make the %d x %d frame texture: %s", width_, height_,
            SDL_GetError());
        return false;
    }
    return true;
}

// The order matters: textures go before the renderer that owns them, and the renderer before the
// surface or window it draws to.
SdlBackend::~SdlBackend() {
    releaseAllTextures();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The callback entryFor stores in a texture's backend slot; owner is the SdlBackend and handle its
// TextureEntry. It frees both the SDL texture and the entry, so no pointer to that entry may be
// kept past it.
void SdlBackend::releaseTexture(void* owner, void* handle, const Texture* texture) {
    auto* self = static_cast<SdlBackend*>(owner);
    auto* entry = static_cast<TextureEntry*>(handle);
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    delete entry;
    self->textures_.erase(texture);
}

void SdlBackend::releaseAllTextures() {
    // Walk a copy, because releaseTexture erases from textures_ and would invalidate an iterator
    // into it.
    const std::vector<const Texture*> held(textures_.begin(), textures_.end());
    for (const Texture* t : held) t->releaseBackendSlot();
    textures_.clear();
}

// Returns this backend's entry for a texture, uploading the pixels when there is none yet or when
// the texture's version has moved on. The entry is never null, but its SDL texture is null after a
// failure, so callers must check that.
SdlBackend::TextureEntry* SdlBackend::entryFor(const Texture* t) {
    TextureEntry* entry = nullptr;
    if (t->backendOwner() == this) {
        entry = static_cast<TextureEntry*>(t->backendHandle());
        // Same version: the upload, or its logged failure, still stands.
        if (t->backendVersion() == t->version()) return entry;
    } else if (t->backendHandle()) {
        t->releaseBackendSlot();  // another backend's copy: let it go
    }
    if (!entry) {
        entry = new TextureEntry();
        textures_.insert(t);
    }
    // (Re)make the SDL texture from the current pixels.
    if (entry->texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(entry->texture, nullptr, nullptr, &w, &h);
        // An SDL texture cannot change its size, so only one of the same dimensions can take the
        // new pixels.
        if (w != t->width() || h != t->height()) {
            SDL_DestroyTexture(entry->texture);
            entry->texture = nullptr;
        }
    }
    if (!entry->texture)
        entry->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
    entry->blend = SDL_BLENDMODE_INVALID;
    entry->r = entry->g = entry->b = entry->a = 255;
    const std::vector<std::uint8_t>& px = t->pixels();
    entry->opaque = true;
    // Looks at the alpha bytes alone and stops at the first that is not 255.
    for (std::size_t i = 3; i < px.size() && entry->opaque; i += 4) entry->opaque = px[i] == 255;
    bool ok = entry->texture != nullptr;
    if (ok && t->isPremultiplied() && !entry->opaque) {
        // SDL blends straight alpha only: divide the colour back out.
        std::vector<std::uint8_t> straight(px);
        // Works on a copy so the engine texture keeps its premultiplied pixels. Fully transparent
        // pixels become black, as there is no alpha to divide by.
        for (std::size_t i = 0; i < straight.size(); i += 4) {
            const unsigned a = straight[i + 3];
            for (int c = 0; c < 3; ++c)
                straight[i + c] = a == 0 ? 0
                                         : std::uint8_t(std::min<unsigned>(
                                               255, (straight[i + c] * 255u + a / 2) / a));
        }
        ok = SDL_UpdateTexture(entry->texture, nullptr, straight.data(), t->width() * 4) == 0;
    } else if (ok) {
        ok = SDL_UpdateTexture(entry->texture, nullptr, px.data(), t->width() * 4) == 0;
    }
    if (!ok) {
        log("SdlBackend: cannot make an SDL texture of '%s' (%d x %d): %s", t->getName().c_str(),
            t->width(), t->height(), SDL_GetError());
        if (entry->texture) SDL_DestroyTexture(entry->texture);
        entry->texture = nullptr;
    }
    // Stored even after a failure, with the version, so that the same pixels are not tried and
    // logged again.
    t->setBackendSlot(this, entry, t->version(), &SdlBackend::releaseTexture);
    return entry;
}

void SdlBackend::beginFrame() {
    // drawQuad uses this transform for the whole frame; a change to the View shows from the next
    // beginFrame.
    toPixels_ = View::shared().designToPixelTransform();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
}

void SdlBackend::drawQuad(const Quad& q) {
    const Color4B c = straightColor(q);
    if (c.a == 0) return;  // draws nothing in every mode
    // Corners bottom-left, bottom-right, top-left, top-right, in pixels with y down.
    Vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels_.apply(q.pos[i]);
        uv[i] = q.uv[i];
    }
    // Aligned means that the bottom and top edges are level and the sides upright. A node turned
    // by 90 degrees fails this test and goes to drawGeometry.
    const bool aligned = near(p[0].y, p[1].y, kAlignSlack) && near(p[2].y, p[3].y, kAlignSlack) &&
                         near(p[0].x, p[2].x, kAlignSlack) && near(p[1].x, p[3].x, kAlignSlack);
    if (aligned) {
        // A mirrored node: name the corners by where they are on screen, carrying their uv.
        if (p[1].x < p[0].x) {
            // Both rows are swapped together with their uv, so the picture stays mirrored while
            // the corners get their on-screen names. After this and the vertical swap, width and
            // height below are not negative.
            std::swap(p[0], p[1]), std::swap(p[2], p[3]);
            std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
        }
        if (p[0].y < p[2].y) {
            std::swap(p[0], p[2]), std::swap(p[1], p[3]);
            std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
        }
        if (p[1].x - p[0].x < kAlignSlack || p[0].y - p[2].y < kAlignSlack) return;  // no area
    }
    SDL_BlendMode mode = sdlBlend(q.blend);

    if (!q.texture) {
        // A solid colour under normal blending just replaces what is there, so no blending is
        // needed.
        SDL_SetRenderDrawBlendMode(
            renderer_, c.a == 255 && mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (aligned) {
            // The rectangle starts at the top-left corner: with bottom-left (10, 50), bottom-right
            // (40, 50) and top-left (10, 20) it is at 10, 20 and measures 30 x 30.
            const SDL_FRect r{p[2].x, p[2].y, p[1].x - p[0].x, p[0].y - p[2].y};
            SDL_RenderFillRectF(renderer_, &r);
            ++copies_;
            return;
        }
        // Without a texture SDL uses the renderer's draw blend mode, set above.
        drawGeometry(nullptr, p, uv, c);
        return;
    }

    TextureEntry* e = entryFor(q.texture);
    if (!e->texture) return;
    SDL_Texture* tex = e->texture;
    if (mode == SDL_BLENDMODE_BLEND && e->opaque && c.a == 255) mode = SDL_BLENDMODE_NONE;
    if (e->blend != mode) {
        SDL_SetTextureBlendMode(tex, mode);
        e->blend = mode;
    }
    // copyAligned draws nothing when it returns false, so falling through to the triangles cannot
    // draw the quad twice.
    if (aligned && copyAligned(*e, *q.texture, p, uv, c)) return;
    drawGeometry(tex, p, uv, c);
}

// Tries to draw the quad as a copy of a whole-texel rectangle, turned or flipped as its uv demand.
// Expects p already ordered by drawQuad, with p[2] at the top left.
bool SdlBackend::copyAligned(TextureEntry& e, const Texture& t, const Vec2 p[4], const Vec2 uv[4],
                             const Color4B& c) {
    // Which way the screen's right (top-left to top-right) and down (top-left to bottom-left)
    // run through the texture. An atlas frame stored turned, a flipped sprite or both still
    // give an axis-aligned rectangle of texels, drawn exactly by a copy with a quarter turn
    // and/or a flip; SDL's software geometry would sample it off by a texel.
    const float tw = float(t.width()), th = float(t.height());
    // On a 100 x 50 texture, uv (0.1, 0.2) top-left, (0.3, 0.2) top-right and (0.1, 0.8)
    // bottom-left give right = (20, 0) and down = (0, 30), so right runs along u.
    const Vec2 right((uv[3].x - uv[2].x) * tw, (uv[3].y - uv[2].y) * th);
    const Vec2 down((uv[0].x - uv[2].x) * tw, (uv[0].y - uv[2].y) * th);
    const Vec2 far((uv[1].x - uv[2].x) * tw, (uv[1].y - uv[2].y) * th);
    // The fourth corner must complete the parallelogram, otherwise the other three do not describe
    // the mapping.
    if (!near(far.x, right.x + down.x, kTexelSlack) || !near(far.y, right.y + down.y, kTexelSlack))
        return false;
    const bool rightAlongU = near(right.y, 0, kTexelSlack) && near(down.x, 0, kTexelSlack);
    const bool rightAlongV = near(right.x, 0, kTexelSlack) && near(down.y, 0, kTexelSlack);
    if (!rightAlongU && !rightAlongV) return false;

    // The source rectangle, in whole texels.
    const float u0 = std::min({uv[0].x, uv[1].x, uv[2].x}) * tw;
    // Three corners of an axis-aligned rectangle hold both extremes of u and v, so uv[3] is not
    // needed. In the example above the source is 20 x 30 texels at (10, 10).
    const float v0 = std::min({uv[0].y, uv[1].y, uv[2].y}) * th;
    const float su = std::fabs(rightAlongU ? right.x : down.x);
    const float sv = std::fabs(rightAlongU ? down.y : right.y);
    // SDL_Rect holds integers, so a source that starts or ends inside a texel is left to
    // drawGeometry.
    for (float f : {u0, v0, su, sv})
        if (!near(f, std::round(f), kTexelSlack)) return false;
    // A zero extent passes the rounding test, but would be an empty source rectangle.
    if (su < 0.5f || sv < 0.5f) return false;
    const SDL_Rect src{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(su)),
                       int(std::lround(sv))};

    if (e.r != c.r || e.g != c.g || e.b != c.b) {
        SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
        e.r = c.r, e.g = c.g, e.b = c.b;
    }
    if (e.a != c.a) {
        SDL_SetTextureAlphaMod(e.texture, c.a);
        e.a = c.a;
    }
    const float w = p[1].x - p[0].x, h = p[0].y - p[2].y;
    if (rightAlongU) {
        // Right running towards smaller u means mirrored left to right, and down towards smaller v
        // means upside down.
        const int flip =
            (right.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (down.y < 0 ? SDL_FLIP_VERTICAL : 0);
        const SDL_FRect dst{p[2].x, p[2].y, w, h};
        if (flip == 0)
            SDL_RenderCopyF(renderer_, e.texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, e.texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        ++copies_;
        return true;
    }
    // A quarter turn: the source is laid out w x h after turning, so before it is h x w about the
    // same centre. Turning clockwise makes the source's up the screen's right.
    //   right +v, down -u: turn anticlockwise;    right -v, down +u: turn clockwise;
    //   right +v, down +u: flip, then anticlockwise; right -v, down -u: flip, then clockwise.
    const bool clockwise = right.y < 0;
    const bool flip = (right.y > 0) == (down.x > 0);
    // SDL turns the copy about the centre of dst. For a 40 x 20 area at (100, 100), dst is 20 x 40
    // at (110, 90), and both have their centre at (120, 110).
    const SDL_FRect dst{p[2].x + (w - h) / 2, p[2].y + (h - w) / 2, h, w};
    SDL_RenderCopyExF(renderer_, e.texture, &src, &dst, clockwise ? 90.0 : -90.0, nullptr,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++copies_;
    return true;
}

void SdlBackend::drawGeometry(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4],
                              const Color4B& c) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{p[i].x, p[i].y};
        // The tint goes into the vertices because SDL ignores a texture's colour and alpha
        // modulation for geometry; only copyAligned sets those.
        v[i].color = SDL_Color{c.r, c.g, c.b, c.a};
        v[i].tex_coord = SDL_FPoint{uv[i].x, uv[i].y};
    }
    // Two triangles sharing the diagonal from bottom-right to top-left.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
    ++geometry_;
}

void SdlBackend::endFrame() {
    SDL_RenderFlush(renderer_);
    // An offscreen backend has nothing to present: its picture is already in surface_.
    if (!window_) return;
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        // Bind the frame texture again, so the next frame draws into it and readPixels reads from
        // it rather than from the presented window.
        SDL_SetRenderTarget(renderer_, target_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

// Fills rgba with tightly packed rows, top row first. On failure it returns false and leaves rgba
// empty.
bool SdlBackend::readPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    SDL_RenderFlush(renderer_);
    if (surface_) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        // Copied row by row because the surface's pitch may be larger than width * 4.
        for (int y = 0; y < height_; ++y)
            std::memcpy(rgba.data() + std::size_t(y) * std::size_t(width_) * 4,
                        static_cast<const std::uint8_t*>(surface_->pixels) +
                            std::size_t(y) * std::size_t(surface_->pitch),
                        std::size_t(width_) * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return true;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) !=
        0) {
        log("SdlBackend: cannot read the frame back: %s", SDL_GetError());
        rgba.clear();
        return false;
    }
    return true;
}

bool SdlBackend::saveSnapshot(const std::string& pngPath) {
    std::vector<std::uint8_t> rgba;
    if (!readPixels(rgba)) {
        log("SdlBackend: no snapshot written to '%s'", pngPath.c_str());
        return false;
    }
    // The surface borrows the memory of rgba without copying, so rgba must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) log("SdlBackend: cannot write snapshot '%s': %s", pngPath.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool SdlBackend::resize(int w, int h) {
    if (!validSize(w, h)) {
        log("SdlBackend: size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return false;
    }
    if (w == width_ && h == height_) return true;
    if (window_) {
        // The window keeps its renderer, so the textures stay valid and only the frame texture is
        // made anew.
        SDL_SetWindowSize(window_, w, h);
        width_ = w;
        height_ = h;
        return makeTarget();
    }
    // The new surface and renderer are complete before the old ones are touched, so a failure
    // leaves the backend usable at its old size.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log("SdlBackend: cannot resize to %d x %d: %s", w, h, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // The SDL textures belong to the old renderer: free them now, they are made again on use.
    releaseAllTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    width_ = w;
    height_ = h;
    return true;
}

}  // namespace engine
