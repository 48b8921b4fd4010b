#pragma once
// The scratch picture, private to the SDL backend: a turned quad whose pre-drawn copy is not held
// (yet) is drawn onto it and copied from there, since SDL blends a copy several times faster than
// it draws blended geometry. It grows to the largest quad drawn on it (at most the target's size,
// which the caller checks) and is kept for the next one. A streaming one is written by the caller
// instead of drawn on by SDL.

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "TextureState.h"
#include "engine/base/Color.h"

namespace engine::sdl {

class ScratchPicture {
  public:
    // A picture SDL draws on (TARGET) or the caller writes (STREAMING).
    explicit ScratchPicture(SDL_TextureAccess access = SDL_TEXTUREACCESS_TARGET)
        : access_(access) {}
    ~ScratchPicture();
    ScratchPicture(const ScratchPicture&) = delete;
    ScratchPicture& operator=(const ScratchPicture&) = delete;

    // Draws dst's size of pixels by draw (a callable returning bool: a template, so the per-quad
    // call allocates nothing) onto clear pixels of the picture, then copies them to dst on target
    // with mode and colour c. False (target left as it was) when SDL refuses or draw fails.
    // covers: draw writes every pixel of dst's size, so they need no clearing first.
    template <class Draw>
    bool copyThrough(SDL_Renderer* renderer, SDL_Texture* target, const SDL_Rect& dst,
                     SDL_BlendMode mode, const Color4B& c, Draw&& draw, bool covers = false) {
        if (!reserve(renderer, dst.w, dst.h)) return false;
        const SDL_Rect area{0, 0, dst.w, dst.h};
        bool ok = SDL_SetRenderTarget(renderer, texture_) == 0;
        if (ok && !covers) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            ok = SDL_RenderFillRect(renderer, &area) == 0;
        }
        ok = ok && draw();
        SDL_SetRenderTarget(renderer, target);
        if (!ok) return false;
        state_.apply(texture_, mode, c);
        SDL_RenderCopy(renderer, texture_, &area, &dst);
        return true;
    }
    // A streaming picture's copyThrough: clears dst's size of its pixels, lets write (a callable
    // taking the pixels, their pitch in bytes and the picture's width and height, returning bool)
    // write them, then copies them to dst on the current target with mode and colour c. False
    // (nothing copied) when SDL refuses or write fails.
    template <class Write>
    bool copyWritten(SDL_Renderer* renderer, const SDL_Rect& dst, SDL_BlendMode mode,
                     const Color4B& c, Write&& write) {
        if (!reserve(renderer, dst.w, dst.h)) return false;
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &px, &pitch) != 0) return false;
        auto* bytes = static_cast<std::uint8_t*>(px);
        for (int y = 0; y < dst.h; ++y)
            std::memset(bytes + std::ptrdiff_t(y) * pitch, 0, std::size_t(dst.w) * 4);
        const bool ok = write(static_cast<std::uint32_t*>(px), pitch, width_, height_);
        SDL_UnlockTexture(texture_);
        if (!ok) return false;
        const SDL_Rect area{0, 0, dst.w, dst.h};
        state_.apply(texture_, mode, c);
        SDL_RenderCopy(renderer, texture_, &area, &dst);
        return true;
    }
    // Frees the picture (made again on use).
    void drop();

  private:
    // Makes the picture at least w x h, keeping any larger side it had; false when SDL cannot
    // make it (none is held then).
    bool reserve(SDL_Renderer* renderer, int w, int h);

    SDL_TextureAccess access_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    TextureState state_;
};

}  // namespace engine::sdl
