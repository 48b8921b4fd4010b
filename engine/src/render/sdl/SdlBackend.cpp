#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "CopyQueue.h"
#include "PrescaleCache.h"
#include "QuadMapper.h"
#include "ScratchPicture.h"
#include "SdlFormat.h"
#include "TextureState.h"
#include "VeilStrip.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/core/View.h"
#include "engine/render/OpaqueInterior.h"

namespace engine {

using sdl::kFormat;
using sdl::Prescaled;
using sdl::PrescaleKey;
using sdl::TextureState;

// What the backend keeps per engine texture: the SDL texture and its state, its part of the
// pre-drawn copy cache, and the opaque interiors of its rectangles.
struct SdlBackend::TextureEntry {
    SDL_Texture* texture = nullptr;  // null when SDL refused it (logged once per version)
    bool opaque = false;             // every pixel has alpha 255
    bool premultiplied = false;      // made from premultiplied pixels (divided back to straight)
    int height = 0;                  // the picture's rows
    int rows = 0;  // the SDL texture's: more than the picture's when a file was inflated whole
    TextureState state;
    sdl::PrescaleSlot prescale;
    // Opaque interiors of source rectangles copied unscaled, by rectangle (found on first use).
    std::unordered_map<std::uint64_t, OpaqueInterior::Box> interiors;
};

namespace {

constexpr float kAlignSlack = 1e-3f;  // pixels: still "axis-aligned"
constexpr float kTexelSlack = 1e-2f;  // texels: still a whole source rectangle

bool near(float a, float b, float slack) {
    return std::fabs(a - b) < slack;
}

// Texel coordinates beyond this are no source rectangle (and would not fit an int).
constexpr float kMaxTexel = 1 << 24;

// f rounded half away from zero, for |f| < kMaxTexel; inline where std::lround is a library call
// on every quad.
int nearestInt(float f) {
    return f < 0 ? -int(-f + 0.5f) : int(f + 0.5f);
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The colour a quad is drawn with under SDL's straight-alpha blending (see the header).
Color4B straightColor(const Quad& q) {
    Color4B c = q.color;
    if (q.blend == BlendMode::Premultiplied && c.a > 0 && c.a < 255) {
        auto un = [&](std::uint8_t v) {
            return std::uint8_t(std::min(255, (v * 255 + c.a / 2) / c.a));
        };
        c = Color4B{un(c.r), un(c.g), un(c.b), c.a};
    }
    return c;
}

// A copy is split into its opaque interior and the bands around it only when the interior is at
// least this many pixels and a third of the copy: below that the extra copies cost more than the
// blending they save.
constexpr long kSplitMinPixels = 8192;

bool worthSplitting(const OpaqueInterior::Box& inner, int w, int h) {
    return inner.area() >= kSplitMinPixels && inner.area() * 3 >= long(w) * long(h);
}

// The opaque interior of the w x h pixels of the current render target, when worth splitting.
OpaqueInterior::Box targetInterior(SDL_Renderer* r, int w, int h) {
    if (long(w) * long(h) < kSplitMinPixels) return {};
    std::vector<Uint32> px(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
        return {};
    const OpaqueInterior::Box inner = OpaqueInterior::find(px.data(), w, w, h);
    return worthSplitting(inner, w, h) ? inner : OpaqueInterior::Box{};
}

bool validSize(int w, int h) {
    return w > 0 && h > 0 && w <= Texture::kMaxSide && h <= Texture::kMaxSide;
}

// The byte order of kFormat's pixels in memory.
constexpr PixelStore::Order kOrder = PixelStore::Order::Bgra;
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 is BGRA bytes on little-endian machines");

// SDL blends straight alpha only: divides the colour of premultiplied w x h pixels back out.
void straighten(void* px, int pitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(px) +
                                              std::size_t(y) * std::size_t(pitch));
        for (int x = 0; x < w; ++x) {
            const Uint32 v = row[x], a = v >> 24;
            if (a == 255) continue;
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] =
                a == 0 ? 0
                       : a << 24 | un(v >> 16 & 0xff) << 16 | un(v >> 8 & 0xff) << 8 | un(v & 0xff);
        }
    }
}

}  // namespace

SdlBackend::SdlBackend()
    : veil_(std::make_unique<sdl::VeilStrip>()),
      scratch_(std::make_unique<sdl::ScratchPicture>()),
      written_(std::make_unique<sdl::ScratchPicture>(SDL_TEXTUREACCESS_STREAMING)),
      queued_(std::make_unique<sdl::CopyQueue>()),
      prescaled_(std::make_unique<sdl::PrescaleCache>()) {}

std::unique_ptr<SdlBackend> SdlBackend::createOffscreen(int w, int h) {
    if (!validSize(w, h)) {
        log("SdlBackend: offscreen size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        log("SdlBackend: cannot make a %d x %d software renderer: %s", w, h, SDL_GetError());
        return nullptr;
    }
    b->width_ = w;
    b->height_ = h;
    b->software_ = b->prescaling_ = true;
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
    // Read by SDL_CreateRenderer only (a software renderer made for a surface never batches).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->videoInitialised_ = true;
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_SHOWN);
    if (!b->window_) {
        log("SdlBackend: cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        log("SdlBackend: cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    b->width_ = w;
    b->height_ = h;
    SDL_RendererInfo info;
    b->software_ = b->prescaling_ =
        SDL_GetRendererInfo(b->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!b->makeTarget()) return nullptr;
    return b;
}

bool SdlBackend::makeTarget() {
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!SDL_RenderTargetSupported(renderer_)) return true;  // draws straight to the window
    target_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
        log("SdlBackend: cannot make the %d x %d frame texture: %s", width_, height_,
            SDL_GetError());
        return false;
    }
    return true;
}

void SdlBackend::dropWorkTextures() {
    veil_->drop();
    scratch_->drop();
    written_->drop();
}

SdlBackend::~SdlBackend() {
    if (PixelStore::current() == this) PixelStore::setCurrent(nullptr);
    queued_->clear();
    releaseAllTextures();
    dropWorkTextures();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::releaseTexture(void* owner, void* handle, const Texture* texture) {
    auto* self = static_cast<SdlBackend*>(owner);
    auto* entry = static_cast<TextureEntry*>(handle);
    self->flushCopies();  // a held copy may read it or one of its pre-drawn copies
    self->prescaled_->dropAllOf(entry->prescale);
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    delete entry;
    self->textures_.erase(texture);
}

void SdlBackend::releaseAllTextures() {
    const std::vector<const Texture*> held(textures_.begin(), textures_.end());
    for (const Texture* t : held) t->releaseBackendSlot();
    textures_.clear();
}

SdlBackend::TextureEntry* SdlBackend::entryFor(const Texture* t) {
    TextureEntry* entry = nullptr;
    if (t->backendOwner() == this) {
        entry = static_cast<TextureEntry*>(t->backendHandle());
        if (t->backendVersion() == t->version() && entry->premultiplied == t->isPremultiplied()) {
            if (t->hasPixels()) t->releasePixels();  // read again meanwhile; the copy is here
            return entry;
        }
    } else if (t->backendHandle()) {
        t->releaseBackendSlot();  // another backend's copy: let it go
    }
    if (!entry) {
        entry = new TextureEntry();
        textures_.insert(t);
    }
    // (Re)make the SDL texture from the current pixels.
    flushCopies();
    prescaled_->dropAllOf(entry->prescale);
    entry->prescale.candidates.clear();
    entry->interiors.clear();
    if (entry->texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(entry->texture, nullptr, nullptr, &w, &h);
        if (w != t->width() || h != t->height()) {
            SDL_DestroyTexture(entry->texture);
            entry->texture = nullptr;
        }
    }
    if (!entry->texture) {
        entry->texture = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING,
                                           t->width(), t->height());
        entry->rows = t->height();
    }
    entry->height = t->height();
    entry->state = TextureState();
    entry->opaque = t->isOpaque();
    if (!entry->texture || !fill(*entry, *t)) {
        log("SdlBackend: cannot make an SDL texture of '%s' (%d x %d): %s", t->getName().c_str(),
            t->width(), t->height(), entry->texture ? "its pixels cannot be read" : SDL_GetError());
        if (entry->texture) SDL_DestroyTexture(entry->texture);
        entry->texture = nullptr;
    } else {
        t->releasePixels();  // the SDL texture is the copy now
    }
    t->setBackendSlot(this, entry, t->version(), &SdlBackend::releaseTexture,
                      software_ ? &SdlBackend::readTexture : nullptr);
    return entry;
}

bool SdlBackend::fill(TextureEntry& e, const Texture& t) {
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.texture, nullptr, &dst, &pitch) != 0) return false;
    // The texture's own pixels, or its file decoded straight into the SDL texture's memory.
    const bool ok = t.writePixels(Span{static_cast<std::uint8_t*>(dst), pitch, kOrder,
                                       std::size_t(pitch) * std::size_t(e.rows)});
    e.premultiplied = t.isPremultiplied();
    if (ok && e.premultiplied && !e.opaque) straighten(dst, pitch, t.width(), t.height());
    SDL_UnlockTexture(e.texture);
    return ok;
}

PixelStore* SdlBackend::pixelStore() {
    return software_ ? this : nullptr;
}

bool SdlBackend::lend(const Texture& t, Span& span) {
    if (!software_ || t.backendHandle()) return false;
    // Rows past the picture's when more memory is asked for: a file inflated whole into the
    // texture, its header first, before its pixels are moved up into place.
    const std::size_t row = std::size_t(t.width()) * 4;
    const std::size_t asked = std::max(span.bytes, row * std::size_t(t.height()));
    const std::size_t rows = (asked + row - 1) / row;
    if (rows > std::size_t(Texture::kMaxSide)) return false;  // decoded the usual way instead
    auto* entry = new TextureEntry();
    entry->rows = int(rows);
    entry->height = t.height();
    entry->texture =
        SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING, t.width(), entry->rows);
    void* px = nullptr;
    int pitch = 0;
    if (!entry->texture || SDL_LockTexture(entry->texture, nullptr, &px, &pitch) != 0 ||
        std::size_t(pitch) != row) {
        if (entry->texture) SDL_DestroyTexture(entry->texture);
        delete entry;
        return false;  // the loader decodes into the texture's own pixels instead
    }
    textures_.insert(&t);
    t.setBackendSlot(this, entry, t.version(), &SdlBackend::releaseTexture,
                     &SdlBackend::readTexture);
    span = Span{static_cast<std::uint8_t*>(px), pitch, kOrder,
                std::size_t(pitch) * std::size_t(entry->rows)};
    return true;
}

void SdlBackend::settle(const Texture& t, bool ok) {
    if (t.backendOwner() != this) return;
    auto* entry = static_cast<TextureEntry*>(t.backendHandle());
    if (ok) {
        entry->opaque = t.isOpaque();
        entry->premultiplied = t.isPremultiplied();
        void* px = nullptr;
        int pitch = 0;
        // Still locked: SDL's software renderer hands the same surface again.
        if (SDL_LockTexture(entry->texture, nullptr, &px, &pitch) == 0) {
            if (entry->premultiplied && !entry->opaque)
                straighten(px, pitch, t.width(), t.height());
            // Rows past the picture repeat its last one, so no sample past its edge differs.
            auto* bytes = static_cast<std::uint8_t*>(px);
            const std::size_t p = std::size_t(pitch);
            for (int y = t.height(); y < entry->rows; ++y)
                std::memcpy(bytes + std::size_t(y) * p, bytes + std::size_t(t.height() - 1) * p, p);
        }
    }
    SDL_UnlockTexture(entry->texture);
    if (!ok) t.releaseBackendSlot();
}

bool SdlBackend::readTexture(void* owner, void* handle, Span& span) {
    (void)owner;
    auto* entry = static_cast<TextureEntry*>(handle);
    void* px = nullptr;
    int pitch = 0;
    // A software renderer's texture is its surface: locking hands out the pixels themselves.
    if (!entry->texture || SDL_LockTexture(entry->texture, nullptr, &px, &pitch) != 0) return false;
    SDL_UnlockTexture(entry->texture);
    span = Span{static_cast<std::uint8_t*>(px), pitch, kOrder,
                std::size_t(pitch) * std::size_t(entry->rows)};
    return true;
}

void SdlBackend::beginFrame() {
    toPixels_ = View::shared().designToPixelTransform();
    ++frame_;
    flushCopies();
    // Unused pre-scaled copies go; the clear waits for the first quad, which may cover it all.
    prescaled_->dropIdle(frame_);
    clearPending_ = true;
}

void SdlBackend::flushClear() {
    if (!clearPending_) return;
    flushCopies();
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
}

template <class Draw>
Prescaled* SdlBackend::prescaledFor(TextureEntry& e, const PrescaleKey& key, int dw, int dh,
                                    Draw&& draw) {
    if (Prescaled* held = prescaled_->find(e.prescale, key, frame_)) return held;
    const std::size_t bytes = std::size_t(dw) * std::size_t(dh) * 4;
    if (!prescaled_->due(e.prescale, key, bytes, frame_)) return nullptr;
    flushCopies();  // making room may free a copy a held copy reads
    prescaled_->makeRoom(bytes);

    SDL_Texture* made = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, dw, dh);
    if (!made) return nullptr;
    bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        ok = SDL_RenderClear(renderer_) == 0 && draw();
    }
    SDL_SetRenderTarget(renderer_, target_);
    if (!ok) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return &prescaled_->add(e.prescale, key, made, bytes, frame_);
}

bool SdlBackend::copyTurned(TextureEntry& e, const Vec2 p[4], const Vec2 uv[4], const Color4B& c,
                            int mode) {
    // SDL's geometry tints texels otherwise than a copy's colour modulation does (by up to 40 on
    // tinted translucent particles): only untinted quads go through copies.
    if (c.r != 255 || c.g != 255 || c.b != 255) return false;
    // SDL's software geometry truncates its corners to whole pixels, so a quad moved by whole
    // pixels draws the same pixels moved: its copy is keyed by its corners from its bounds'
    // top-left and its uv, and holds while it moves at one angle and scale.
    int ix[4], iy[4];
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(p[i].x) < 1e6f && std::fabs(p[i].y) < 1e6f)) return false;
        ix[i] = int(p[i].x);
        iy[i] = int(p[i].y);
    }
    const int x0 = std::min({ix[0], ix[1], ix[2], ix[3]});
    const int y0 = std::min({iy[0], iy[1], iy[2], iy[3]});
    const int w = std::max({ix[0], ix[1], ix[2], ix[3]}) - x0 + 1;
    const int h = std::max({iy[0], iy[1], iy[2], iy[3]}) - y0 + 1;
    // Off the target or bigger than it: not worth a copy.
    if (x0 >= width_ || y0 >= height_ || x0 + w <= 0 || y0 + h <= 0 || w > width_ || h > height_)
        return false;
    PrescaleKey key;
    key.v[0] = 1;
    for (int i = 0; i < 4; ++i) {
        key.v[1 + 2 * i] = ix[i] - x0;
        key.v[2 + 2 * i] = iy[i] - y0;
        std::memcpy(&key.v[9 + 2 * i], &uv[i].x, sizeof(float));
        std::memcpy(&key.v[10 + 2 * i], &uv[i].y, sizeof(float));
    }
    const auto drawUnblended = [&] {
        // The texels as they are, unblended: blending and colour come with the copy.
        Vec2 at[4];
        for (int i = 0; i < 4; ++i) at[i] = Vec2(float(ix[i] - x0), float(iy[i] - y0));
        e.state.apply(e.texture, SDL_BLENDMODE_NONE, Color4B{255, 255, 255, 255});
        drawGeometry(e, at, uv, Color4B{255, 255, 255, 255});
        --geometry_;
        return true;
    };
    // Pixels outside the quad are clear, so the copy blends even where the quad would not.
    const SDL_BlendMode blend =
        SDL_BlendMode(mode) == SDL_BLENDMODE_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const SDL_Rect dst{x0, y0, w, h};
    if (Prescaled* made = prescaledFor(e, key, w, h, drawUnblended)) {
        if (blend == SDL_BLENDMODE_BLEND && opaqueWhite(c) && interiorOf(*made).area() > 0) {
            copySplit(made->texture, made->state, SDL_Rect{0, 0, w, h}, made->inner, x0, y0);
        } else {
            copyExact(made->texture, made->state, SDL_Rect{0, 0, w, h}, x0, y0, blend, c);
        }
        ++copies_;
        return true;
    }
    // Not held (yet): the same through a scratch picture, which SDL blends faster than geometry.
    flushCopies();
    if (software_) {
        int rx[4], ry[4];
        for (int i = 0; i < 4; ++i) rx[i] = ix[i] - x0, ry[i] = iy[i] - y0;
        if (mapTurned(e, rx, ry, uv, dst, blend, c)) {
            ++copies_;
            return true;
        }
    }
    if (!scratch_->copyThrough(renderer_, target_, dst, blend, c, drawUnblended)) return false;
    ++copies_;
    return true;
}

bool SdlBackend::mapTurned(TextureEntry& e, const int ix[4], const int iy[4], const Vec2 uv[4],
                           const SDL_Rect& dst, int mode, const Color4B& c) {
    // SDL's own geometry tests two edges and divides twice for every pixel: the mapper writes
    // the same pixels from each row's span without dividing.
    float xy[8], st[8];
    Vec2 scaled[4];
    textureUv(e, uv, scaled);
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = float(ix[i]), xy[2 * i + 1] = float(iy[i]);
        st[2 * i] = scaled[i].x, st[2 * i + 1] = scaled[i].y;
    }
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(e.texture, nullptr, nullptr, &texW, &texH) != 0) return false;
    void* px = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.texture, nullptr, &px, &pitch) != 0) return false;
    const sdl::QuadMapper::Pixels src{static_cast<std::uint32_t*>(px), pitch, texW, texH};
    const bool ok = written_->copyWritten(
        renderer_, dst, SDL_BlendMode(mode), c,
        [&](std::uint32_t* out, int outPitch, int w, int h) {
            return sdl::QuadMapper::draw(src, sdl::QuadMapper::Pixels{out, outPitch, w, h}, xy, st);
        });
    SDL_UnlockTexture(e.texture);
    return ok;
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
    const bool aligned = near(p[0].y, p[1].y, kAlignSlack) && near(p[2].y, p[3].y, kAlignSlack) &&
                         near(p[0].x, p[2].x, kAlignSlack) && near(p[1].x, p[3].x, kAlignSlack);
    if (aligned) {
        // A mirrored node: name the corners by where they are on screen, carrying their uv.
        if (p[1].x < p[0].x) {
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
        flushClear();
        flushCopies();
        SDL_SetRenderDrawBlendMode(
            renderer_, c.a == 255 && mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (aligned) {
            const SDL_FRect r{p[2].x, p[2].y, p[1].x - p[0].x, p[0].y - p[2].y};
            if (!(software_ && mode == SDL_BLENDMODE_BLEND && c.a < 255 &&
                  veil_->fill(renderer_, width_, height_, r, c)))
                SDL_RenderFillRectF(renderer_, &r);
            ++copies_;
            return;
        }
        drawGeometry(nullptr, p, uv, c);
        return;
    }

    TextureEntry* e = entryFor(q.texture);
    if (!e->texture) return;
    // Opaque texels need no blending. A frame's rectangle may be opaque in a mixed sheet; that
    // holds for copies, which read inside the rectangle only.
    const bool blends = mode == SDL_BLENDMODE_BLEND && c.a == 255;
    if (aligned && copyAligned(*e, *q.texture, p, uv, c,
                               blends && (e->opaque || q.opaqueSource) ? SDL_BLENDMODE_NONE : mode))
        return;
    flushClear();
    if (prescaling_ && copyTurned(*e, p, uv, c, mode)) return;
    flushCopies();
    e->state.apply(e->texture, blends && e->opaque ? SDL_BLENDMODE_NONE : mode, c);
    drawGeometry(*e, p, uv, c);
}

bool SdlBackend::copyAligned(TextureEntry& e, const Texture& t, const Vec2 p[4], const Vec2 uv[4],
                             const Color4B& c, int blendMode) {
    const auto mode = SDL_BlendMode(blendMode);
    // Which way the screen's right (top-left to top-right) and down (top-left to bottom-left)
    // run through the texture. An atlas frame stored turned, a flipped sprite or both still
    // give an axis-aligned rectangle of texels, drawn exactly by a copy with a quarter turn
    // and/or a flip; SDL's software geometry would sample it off by a texel.
    const float tw = float(t.width()), th = float(t.height());
    const Vec2 right((uv[3].x - uv[2].x) * tw, (uv[3].y - uv[2].y) * th);
    const Vec2 down((uv[0].x - uv[2].x) * tw, (uv[0].y - uv[2].y) * th);
    const Vec2 far((uv[1].x - uv[2].x) * tw, (uv[1].y - uv[2].y) * th);
    if (!near(far.x, right.x + down.x, kTexelSlack) || !near(far.y, right.y + down.y, kTexelSlack))
        return false;
    const bool rightAlongU = near(right.y, 0, kTexelSlack) && near(down.x, 0, kTexelSlack);
    const bool rightAlongV = near(right.x, 0, kTexelSlack) && near(down.y, 0, kTexelSlack);
    if (!rightAlongU && !rightAlongV) return false;

    // The source rectangle, in whole texels.
    const float u0 = std::min({uv[0].x, uv[1].x, uv[2].x}) * tw;
    const float v0 = std::min({uv[0].y, uv[1].y, uv[2].y}) * th;
    const float su = std::fabs(rightAlongU ? right.x : down.x);
    const float sv = std::fabs(rightAlongU ? down.y : right.y);
    if (!(std::fabs(u0) < kMaxTexel && std::fabs(v0) < kMaxTexel && su < kMaxTexel &&
          sv < kMaxTexel))
        return false;
    const SDL_Rect src{nearestInt(u0), nearestInt(v0), nearestInt(su), nearestInt(sv)};
    if (!near(u0, float(src.x), kTexelSlack) || !near(v0, float(src.y), kTexelSlack) ||
        !near(su, float(src.w), kTexelSlack) || !near(sv, float(src.h), kTexelSlack))
        return false;
    if (src.w < 1 || src.h < 1) return false;

    const float w = p[1].x - p[0].x, h = p[0].y - p[2].y;
    if (rightAlongU) {
        const int flip =
            (right.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (down.y < 0 ? SDL_FLIP_VERTICAL : 0);
        // The whole pixels SDL's software renderer covers: position and size truncated.
        const int dw = std::max(int(w), 1), dh = std::max(int(h), 1);
        const int dx = int(p[2].x), dy = int(p[2].y);
        if (clearPending_) {
            const bool covers = mode == SDL_BLENDMODE_NONE && flip == 0 && dx <= 0 && dy <= 0 &&
                                dx + dw >= width_ && dy + dh >= height_;
            if (covers) {
                clearPending_ = false;
                ++clearsSkipped_;
            } else {
                flushClear();
            }
        }
        Prescaled* scaled = nullptr;
        // A flipped copy is pre-drawn whatever its size: SDL draws one through two temporary
        // pictures of its size every time.
        if (prescaling_ && (flip != 0 || dw != src.w || dh != src.h)) {
            const PrescaleKey key{{0, src.x, src.y, src.w, src.h, dw, dh, flip}};
            // Scaled by SDL's own scaler, unblended, exactly as a scaled copy samples its source,
            // then mirrored as SDL mirrors a flipped copy after scaling it.
            scaled = prescaledFor(e, key, dw, dh, [&] {
                e.state.apply(e.texture, SDL_BLENDMODE_NONE, Color4B{255, 255, 255, 255});
                return SDL_RenderCopy(renderer_, e.texture, &src, nullptr) == 0 &&
                       (flip == 0 || mirrorTarget(dw, dh, flip));
            });
        }
        const bool splits = software_ && mode == SDL_BLENDMODE_BLEND && opaqueWhite(c);
        if (scaled && splits && interiorOf(*scaled).area() > 0) {
            copySplit(scaled->texture, scaled->state, SDL_Rect{0, 0, dw, dh}, scaled->inner, dx,
                      dy);
        } else if (scaled) {
            copyExact(scaled->texture, scaled->state, SDL_Rect{0, 0, dw, dh}, dx, dy, mode, c);
        } else if (prescaling_ && flip == 0 && (dw != src.w || dh != src.h) && dw <= width_ &&
                   dh <= height_ &&
                   (mode != SDL_BLENDMODE_NONE || !opaqueWhite(c) || dx < 0 || dy < 0 ||
                    dx + dw > width_ || dy + dh > height_) &&
                   scaleThroughScratch(e, src, SDL_Rect{dx, dy, dw, dh}, mode, c)) {
            // A scaled copy not held pre-scaled (a pop-in, a pulse): SDL blends or tints it
            // through its per-pixel scaling blitter, several times slower than scaling unblended
            // and blending the result unscaled, which is what it does itself, through a fresh
            // picture of the whole scaled size, for one reaching past the target's edges.
        } else if (splits && flip == 0 && !e.opaque && dw == src.w && dh == src.h &&
                   long(src.w) * long(src.h) >= kSplitMinPixels && interiorOf(e, src).area() > 0) {
            copySplit(e.texture, e.state, src, interiorOf(e, src), dx, dy);
        } else if (flip == 0 && dw == src.w && dh == src.h) {
            copyExact(e.texture, e.state, src, dx, dy, mode, c);
        } else {
            flushCopies();
            e.state.apply(e.texture, mode, c);
            const SDL_FRect dst{p[2].x, p[2].y, w, h};
            if (flip == 0)
                SDL_RenderCopyF(renderer_, e.texture, &src, &dst);
            else
                SDL_RenderCopyExF(renderer_, e.texture, &src, &dst, 0, nullptr,
                                  SDL_RendererFlip(flip));
        }
        ++copies_;
        return true;
    }
    flushClear();
    flushCopies();
    e.state.apply(e.texture, mode, c);
    // A quarter turn: the source is laid out w x h after turning, so before it is h x w about the
    // same centre. Turning clockwise makes the source's up the screen's right.
    //   right +v, down -u: turn anticlockwise;    right -v, down +u: turn clockwise;
    //   right +v, down +u: flip, then anticlockwise; right -v, down -u: flip, then clockwise.
    //   The source's rectangle is put at the screen rectangle's top-left corner in whole pixels
    //   (h x w) and turned about the point that carries it onto the screen rectangle; turning
    //   about the common centre would land half a pixel off when w - h is odd.
    const bool clockwise = right.y < 0;
    const bool flip = (right.y > 0) == (down.x > 0);
    const float dw = float(std::max(int(w), 1)), dh = float(std::max(int(h), 1));
    const SDL_FRect dst{std::trunc(p[2].x), std::trunc(p[2].y), dh, dw};
    const float pivot = clockwise ? dw / 2 : dh / 2;
    const SDL_FPoint centre{pivot, pivot};
    SDL_RenderCopyExF(renderer_, e.texture, &src, &dst, clockwise ? 90.0 : -90.0, &centre,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++copies_;
    return true;
}

std::size_t SdlBackend::prescaledHeld() const {
    return prescaled_->held();
}

std::size_t SdlBackend::prescaledBytes() const {
    return prescaled_->bytes();
}

bool SdlBackend::opaqueWhite(const Color4B& c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

const OpaqueInterior::Box& SdlBackend::interiorOf(Prescaled& p) {
    if (p.innerKnown) return p.inner;
    p.innerKnown = true;
    int w = 0, h = 0;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h);
    if (SDL_SetRenderTarget(renderer_, p.texture) == 0) p.inner = targetInterior(renderer_, w, h);
    SDL_SetRenderTarget(renderer_, target_);
    return p.inner;
}

const OpaqueInterior::Box& SdlBackend::interiorOf(TextureEntry& e, const SDL_Rect& src) {
    const std::uint64_t key = std::uint64_t(std::uint16_t(src.x)) << 48 |
                              std::uint64_t(std::uint16_t(src.y)) << 32 |
                              std::uint64_t(std::uint16_t(src.w)) << 16 | std::uint16_t(src.h);
    auto it = e.interiors.find(key);
    if (it != e.interiors.end()) return it->second;
    OpaqueInterior::Box inner;
    void* px = nullptr;
    int pitch = 0;
    // Mostly opaque rectangles only: an opaque texture or frame is copied unblended whole, and
    // small ones are not worth the look.
    if (!e.opaque && long(src.w) * long(src.h) >= kSplitMinPixels &&
        SDL_LockTexture(e.texture, nullptr, &px, &pitch) == 0) {
        const auto* at = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px) +
                                                         std::size_t(src.y) * std::size_t(pitch)) +
                         src.x;
        inner = OpaqueInterior::find(at, pitch / 4, src.w, src.h);
        SDL_UnlockTexture(e.texture);
        if (!worthSplitting(inner, src.w, src.h)) inner = OpaqueInterior::Box{};
    }
    return e.interiors.emplace(key, inner).first->second;
}

void SdlBackend::copySplit(SDL_Texture* tex, TextureState& state, const SDL_Rect& src,
                           const OpaqueInterior::Box& inner, int dx, int dy) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    auto copy = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        copyExact(tex, state, SDL_Rect{src.x + x, src.y + y, w, h}, dx + x, dy + y, mode,
                  Color4B{255, 255, 255, 255});
    };
    ++splitCopies_;
    copy(inner.x, inner.y, inner.w, inner.h);
    mode = SDL_BLENDMODE_BLEND;
    const int right = inner.x + inner.w, bottom = inner.y + inner.h;
    copy(0, 0, src.w, inner.y);                    // above
    copy(0, bottom, src.w, src.h - bottom);        // below
    copy(0, inner.y, inner.x, inner.h);            // left
    copy(right, inner.y, src.w - right, inner.h);  // right
}

bool SdlBackend::scaleThroughScratch(TextureEntry& e, const SDL_Rect& src, const SDL_Rect& dst,
                                     int mode, const Color4B& c) {
    flushCopies();
    return scratch_->copyThrough(
        renderer_, target_, dst, SDL_BlendMode(mode), c,
        [&] {
            e.state.apply(e.texture, SDL_BLENDMODE_NONE, Color4B{255, 255, 255, 255});
            const SDL_Rect to{0, 0, dst.w, dst.h};
            return SDL_RenderCopy(renderer_, e.texture, &src, &to) == 0;
        },
        true);
}

void SdlBackend::copyExact(SDL_Texture* tex, TextureState& state, const SDL_Rect& src, int dx,
                           int dy, int mode, const Color4B& c) {
    if (software_) {
        queued_->add(tex, state, src, dx, dy, SDL_BlendMode(mode), c);
        return;
    }
    state.apply(tex, SDL_BlendMode(mode), c);
    const SDL_Rect to{dx, dy, src.w, src.h};
    SDL_RenderCopy(renderer_, tex, &src, &to);
}

void SdlBackend::flushCopies() {
    queued_->flush(renderer_, width_, height_);
}

long SdlBackend::pixelsSkipped() const {
    return queued_->pixelsSkipped();
}

bool SdlBackend::mirrorTarget(int w, int h, int flip) {
    std::vector<Uint32> px(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, kFormat, px.data(), w * 4) != 0) return false;
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            Uint32* row = px.data() + std::size_t(y) * std::size_t(w);
            std::reverse(row, row + w);
        }
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px.data() + std::size_t(y) * std::size_t(w),
                             px.data() + std::size_t(y + 1) * std::size_t(w),
                             px.data() + std::size_t(h - 1 - y) * std::size_t(w));
    return SDL_UpdateTexture(SDL_GetRenderTarget(renderer_), nullptr, px.data(), w * 4) == 0;
}

void SdlBackend::textureUv(const TextureEntry& e, const Vec2 uv[4], Vec2 out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = uv[i];
    if (e.rows == e.height) return;
    // Taller than the picture: v is scaled to the SDL texture's rows, rounded up so that SDL,
    // which multiplies back and truncates to a texel, meets the same row as for the picture.
    for (int i = 0; i < 4; ++i) {
        const float want = uv[i].y * float(e.height);
        float v = float(double(want) / double(e.rows));
        while (v * float(e.rows) < want) v = std::nextafter(v, 2.0f);
        out[i] = Vec2(uv[i].x, v);
    }
}

void SdlBackend::drawGeometry(const TextureEntry& e, const Vec2 p[4], const Vec2 uv[4],
                              const Color4B& c) {
    Vec2 scaled[4];
    textureUv(e, uv, scaled);
    drawGeometry(e.texture, p, scaled, c);
}

void SdlBackend::drawGeometry(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4],
                              const Color4B& c) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{p[i].x, p[i].y};
        v[i].color = SDL_Color{c.r, c.g, c.b, c.a};
        v[i].tex_coord = SDL_FPoint{uv[i].x, uv[i].y};
    }
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
    ++geometry_;
}

void SdlBackend::endFrame() {
    flushClear();
    flushCopies();
    SDL_RenderFlush(renderer_);
    if (!window_) return;
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlBackend::readPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    SDL_RenderFlush(renderer_);
    if (surface_) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        const int rc =
            SDL_ConvertPixels(width_, height_, kFormat, surface_->pixels, surface_->pitch,
                              SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (rc == 0) return true;
        log("SdlBackend: cannot read the frame back: %s", SDL_GetError());
        rgba.clear();
        return false;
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
    flushCopies();
    dropWorkTextures();
    if (window_) {
        SDL_SetWindowSize(window_, w, h);
        width_ = w;
        height_ = h;
        return makeTarget();
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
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
