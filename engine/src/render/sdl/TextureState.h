#pragma once
// The blend mode and colour last set on an SDL texture, private to the SDL backend: setting
// unchanged state again costs SDL a lookup per copy.

#include <SDL.h>

#include "engine/base/Color.h"

namespace engine::sdl {

struct TextureState {
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    Uint8 r = 255, g = 255, b = 255, a = 255;

    // Sets mode and c on tex where they differ from what was last set.
    void apply(SDL_Texture* tex, SDL_BlendMode mode, const Color4B& c) {
        if (blend != mode) {
            SDL_SetTextureBlendMode(tex, mode);
            blend = mode;
        }
        if (r != c.r || g != c.g || b != c.b) {
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            r = c.r, g = c.g, b = c.b;
        }
        if (a != c.a) {
            SDL_SetTextureAlphaMod(tex, c.a);
            a = c.a;
        }
    }
};

}  // namespace engine::sdl
