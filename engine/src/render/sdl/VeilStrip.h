#pragma once
// A target-wide strip of one colour, private to the SDL backend: a translucent solid rectangle
// (a fade's veil) is blended as copies of it, which SDL's software renderer blends several times
// faster than a blended fill.

#include <SDL.h>

#include <cstdint>

#include "engine/base/Color.h"

namespace engine::sdl {

class VeilStrip {
  public:
    VeilStrip() = default;
    ~VeilStrip();
    VeilStrip(const VeilStrip&) = delete;
    VeilStrip& operator=(const VeilStrip&) = delete;

    // Blends r (pixels) in c's colour and alpha onto the current target of width x height pixels,
    // covering the whole pixels SDL's fill would. False when the strip cannot be made or filled.
    bool fill(SDL_Renderer* renderer, int width, int height, const SDL_FRect& r, const Color4B& c);
    // Frees the strip (made again on use, at the width of that use).
    void drop();

  private:
    static constexpr int kRows = 32;

    SDL_Texture* strip_ = nullptr;
    std::uint32_t colour_ = 0;  // its RGB, ~0 when not filled yet
    std::uint8_t alpha_ = 255;  // the alpha modulation set on it
};

}  // namespace engine::sdl
