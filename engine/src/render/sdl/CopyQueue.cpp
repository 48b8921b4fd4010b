#include "CopyQueue.h"

namespace engine::sdl {

namespace {

long area(const SDL_Rect& r) {
    return long(r.w) * long(r.h);
}

// Appends to out the parts of r outside hole (at most four), or r itself when they share fewer
// than minShared pixels (each piece costs SDL a copy's setup).
void subtract(const SDL_Rect& r, const SDL_Rect& hole, long minShared, std::vector<SDL_Rect>& out) {
    const int x0 = SDL_max(r.x, hole.x), y0 = SDL_max(r.y, hole.y);
    const int x1 = SDL_min(r.x + r.w, hole.x + hole.w), y1 = SDL_min(r.y + r.h, hole.y + hole.h);
    if (x0 >= x1 || y0 >= y1 || long(x1 - x0) * long(y1 - y0) < minShared) {
        out.push_back(r);
        return;
    }
    if (y0 > r.y) out.push_back(SDL_Rect{r.x, r.y, r.w, y0 - r.y});                // above
    if (y1 < r.y + r.h) out.push_back(SDL_Rect{r.x, y1, r.w, r.y + r.h - y1});     // below
    if (x0 > r.x) out.push_back(SDL_Rect{r.x, y0, x0 - r.x, y1 - y0});             // left
    if (x1 < r.x + r.w) out.push_back(SDL_Rect{x1, y0, r.x + r.w - x1, y1 - y0});  // right
}

}  // namespace

void CopyQueue::add(SDL_Texture* tex, TextureState& state, const SDL_Rect& src, int dx, int dy,
                    SDL_BlendMode mode, const Color4B& c) {
    copies_.push_back(Copy{tex, &state, src, SDL_Rect{dx, dy, src.w, src.h}, mode, c});
}

void CopyQueue::flush(SDL_Renderer* renderer, int width, int height) {
    if (copies_.empty()) return;
    // Each copy cut to the target first, as SDL would cut it.
    for (Copy& c : copies_) {
        const int x0 = SDL_max(c.dst.x, 0), y0 = SDL_max(c.dst.y, 0);
        const int x1 = SDL_min(c.dst.x + c.dst.w, width), y1 = SDL_min(c.dst.y + c.dst.h, height);
        c.src.x += x0 - c.dst.x;
        c.src.y += y0 - c.dst.y;
        c.dst = SDL_Rect{x0, y0, SDL_max(x1 - x0, 0), SDL_max(y1 - y0, 0)};
        c.src.w = c.dst.w;
        c.src.h = c.dst.h;
    }
    covers_.clear();
    for (std::size_t i = 0; i < copies_.size(); ++i)
        if (copies_[i].mode == SDL_BLENDMODE_NONE && area(copies_[i].dst) >= kMinCoverPixels)
            covers_.push_back(i);
    std::size_t firstCover = 0;  // the first of covers_ drawn after the copy at hand
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const Copy& c = copies_[i];
        if (c.dst.w <= 0 || c.dst.h <= 0) continue;
        while (firstCover < covers_.size() && covers_[firstCover] <= i) ++firstCover;
        pieces_.assign(1, c.dst);
        for (std::size_t k = firstCover; k < covers_.size() && !pieces_.empty(); ++k) {
            next_.clear();
            for (const SDL_Rect& p : pieces_)
                subtract(p, copies_[covers_[k]].dst, kMinCutPixels, next_);
            if (next_.size() > kMaxPieces) break;  // drawn as cut so far
            pieces_.swap(next_);
        }
        long drawn = 0;
        c.state->apply(c.texture, c.mode, c.colour);
        for (const SDL_Rect& p : pieces_) {
            const SDL_Rect from{c.src.x + p.x - c.dst.x, c.src.y + p.y - c.dst.y, p.w, p.h};
            SDL_RenderCopy(renderer, c.texture, &from, &p);
            drawn += area(p);
        }
        skipped_ += area(c.dst) - drawn;
    }
    copies_.clear();
}

}  // namespace engine::sdl
