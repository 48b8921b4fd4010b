/*
 * Blends a translucent rectangle by copying bands from one cached texture, as wide as the target
 * and kRows high. The pixels are rewritten only when the RGB changes and alpha is set as
 * modulation, so a fade that changes alpha alone leaves them untouched.
 */
#include "VeilStrip.h"

#include <algorithm>
#include <cstddef>

namespace engine::sdl {

VeilStrip::~VeilStrip() {
    drop();
}

void VeilStrip::drop() {
    if (strip_) SDL_DestroyTexture(strip_);
    strip_ = nullptr;
}

bool VeilStrip::fill(SDL_Renderer* renderer, int width, int height, const SDL_FRect& r,
                     const Color4B& c) {
    // The whole pixels SDL's fill covers, within the target.
    const int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
    // A width under one pixel still covers one: x 10.6 and w 0.4 give x0 = 10 and x1 = 11.
    const int x1 = std::min(width, int(r.x) + std::max(int(r.w), 1));
    const int y1 = std::min(height, int(r.y) + std::max(int(r.h), 1));
    if (x0 >= x1 || y0 >= y1) return true;
    if (!strip_) {
        strip_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, kRows);
        if (!strip_) return false;
        SDL_SetTextureBlendMode(strip_, SDL_BLENDMODE_BLEND);
        alpha_ = 255;
        // No packed RGB equals ~0, as its top byte is zero, so a new strip is filled before its
        // first copy.
        colour_ = ~0u;
    }
    const Uint32 colour = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
    if (colour != colour_) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(strip_, nullptr, &px, &pitch) != 0) return false;
        for (int y = 0; y < kRows; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(px) + std::size_t(y) * pitch);
            std::fill(row, row + width, colour | 0xff000000u);
        }
        SDL_UnlockTexture(strip_);
        colour_ = colour;
    }
    if (alpha_ != c.a) {
        SDL_SetTextureAlphaMod(strip_, c.a);
        alpha_ = c.a;
    }
    // A 70-row rectangle takes copies of 32, 32 and 6 rows.
    for (int y = y0; y < y1; y += kRows) {
        const int rows = std::min(kRows, y1 - y);
        const SDL_Rect src{0, 0, x1 - x0, rows}, dst{x0, y, x1 - x0, rows};
        SDL_RenderCopy(renderer, strip_, &src, &dst);
    }
    return true;
}

}  // namespace engine::sdl
