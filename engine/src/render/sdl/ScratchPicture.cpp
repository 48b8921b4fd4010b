/*
 * Holds one reusable texture, replaced by a larger one when a request does not fit.
 */
#include "ScratchPicture.h"

#include <algorithm>

#include "SdlFormat.h"

namespace engine::sdl {

ScratchPicture::~ScratchPicture() {
    drop();
}

void ScratchPicture::drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
    state_ = TextureState();
}

bool ScratchPicture::reserve(SDL_Renderer* renderer, int w, int h) {
    if (texture_ && width_ >= w && height_ >= h) return true;
    // Each side keeps its maximum: 100 x 20 held and 50 x 60 asked gives 100 x 60, which then
    // serves both shapes.
    const int sw = std::max(w, width_), sh = std::max(h, height_);
    drop();
    texture_ = SDL_CreateTexture(renderer, kFormat, access_, sw, sh);
    if (!texture_) return false;
    width_ = sw;
    height_ = sh;
    return true;
}

}  // namespace engine::sdl
