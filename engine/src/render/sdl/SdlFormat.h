#pragma once
// The pixel format of the SDL backend's target and textures, private to the backend: the one
// SDL's software blitters have fast scaled and blended paths for (they have none for RGBA byte
// order).

#include <SDL.h>

namespace engine::sdl {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace engine::sdl
