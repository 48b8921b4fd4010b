#pragma once
// The unscaled copies onto the frame, private to the SDL backend, held until something else is
// drawn: each is then copied only where no later unblended copy of the same run covers it. A
// stack of cards, or a picture over the background, has its hidden pixels skipped instead of
// drawn and overwritten. A copy drawn one to one changes only its own pixels, from its texels and
// what was there, so leaving out pixels a later unblended copy rewrites gives the same frame.

#include <SDL.h>

#include <vector>

#include "TextureState.h"
#include "engine/base/Color.h"

namespace engine::sdl {

class CopyQueue {
  public:
    // Holds src of tex to be copied unscaled to (dx, dy), with mode and colour c set through
    // state when it is drawn. tex and state must stay as they are until the next flush.
    void add(SDL_Texture* tex, TextureState& state, const SDL_Rect& src, int dx, int dy,
             SDL_BlendMode mode, const Color4B& c);
    // Draws the copies held, in order, onto the current target of width x height pixels, each
    // where no later unblended copy covers it, and holds none after.
    void flush(SDL_Renderer* renderer, int width, int height);
    // Forgets the copies held without drawing them.
    void clear() { copies_.clear(); }
    bool empty() const { return copies_.empty(); }
    // Pixels left out since the queue was made, because a later unblended copy covered them.
    long pixelsSkipped() const { return skipped_; }

  private:
    struct Copy {
        SDL_Texture* texture;
        TextureState* state;
        SDL_Rect src;  // texels, the same size as dst
        SDL_Rect dst;  // pixels, within the target
        SDL_BlendMode mode;
        Color4B colour;
    };
    // Unblended copies smaller than this cover too little to be worth the look.
    static constexpr long kMinCoverPixels = 4096;
    // A copy is cut around a cover only where they share at least this many pixels.
    static constexpr long kMinCutPixels = 2048;
    // The most pieces a copy is cut into around the copies over it; past that it draws the rest.
    static constexpr std::size_t kMaxPieces = 16;

    std::vector<Copy> copies_;
    std::vector<std::size_t> covers_;  // indices of the unblended copies worth looking at
    std::vector<SDL_Rect> pieces_, next_;
    long skipped_ = 0;
};

}  // namespace engine::sdl
