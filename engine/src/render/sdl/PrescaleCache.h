#pragma once
// The pre-drawn copies, private to the SDL backend: a copy drawn at one scaled size (or flipped),
// or a quad drawn at one angle and whole-pixel shape, in several recent frames is drawn once into
// a picture of its own that later frames copy unscaled. The cache counts the frames each key is
// drawn in, holds the copies within SdlBackend::kPrescaleBudgetBytes, most recently used first,
// and drops the least recently used (and those idle for SdlBackend::kPrescaleIdleFrames).

#include <SDL.h>

#include <array>
#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "TextureState.h"
#include "engine/render/OpaqueInterior.h"

namespace engine::sdl {

// What a pre-drawn copy holds: a scaled or flipped source rectangle (kind 0: x, y, w, h, drawn w,
// h, flip bits) or a turned quad (kind 1: its whole-pixel corners from its bounds' top-left, then
// its uv bits).
struct PrescaleKey {
    std::array<int, 17> v{};
    // Same kind and values.
    bool operator==(const PrescaleKey& o) const { return v == o.v; }
};

struct PrescaleKeyHash {
    // Mixes every value of the key.
    std::size_t operator()(const PrescaleKey& k) const {
        std::size_t h = 0;
        for (int v : k.v) h = h * 1000003u ^ std::size_t(unsigned(v));
        return h;
    }
};

struct Prescaled;

// What the cache keeps per engine texture: its pre-drawn copies and the keys that may become one.
struct PrescaleSlot {
    std::vector<std::list<Prescaled>::iterator> prescaled;
    struct Candidate {
        long lastFrame = 0;
        int frames = 0;  // frames it was drawn in, none more than kPrescaleGapFrames apart
    };
    std::unordered_map<PrescaleKey, Candidate, PrescaleKeyHash> candidates;
    long candidatesSwept = -1;  // the frame whose stale candidates were last dropped
};

// One pre-drawn copy: a source rectangle of a texture scaled once to the size it is drawn at, or
// a quad drawn once at its angle onto clear pixels.
struct Prescaled {
    PrescaleSlot* owner = nullptr;
    PrescaleKey key{};
    SDL_Texture* texture = nullptr;
    TextureState state{};
    long lastUsed = 0;
    std::size_t bytes = 0;
    OpaqueInterior::Box inner{};  // its opaque interior, when worth copying apart (else empty)
    bool innerKnown = false;      // inner is looked for on the first blended copy only
};

class PrescaleCache {
  public:
    // Holds no copies; the textures of those still held at its end go with their renderer.
    PrescaleCache() = default;
    PrescaleCache(const PrescaleCache&) = delete;
    PrescaleCache& operator=(const PrescaleCache&) = delete;

    // The copy held for key in slot, marked used in frame and moved to the front; null when none.
    Prescaled* find(PrescaleSlot& slot, const PrescaleKey& key, long frame);
    // Counts key as drawn in frame. True when it has now been drawn in enough recent frames to be
    // pre-drawn at bytes, and bytes is within a quarter of the budget.
    bool due(PrescaleSlot& slot, const PrescaleKey& key, std::size_t bytes, long frame);
    // Drops the least recently used copies until bytes more fit within the budget.
    void makeRoom(std::size_t bytes);
    // Holds texture (bytes large, now owned by the cache) as slot's copy for key, used in frame.
    Prescaled& add(PrescaleSlot& slot, const PrescaleKey& key, SDL_Texture* texture,
                   std::size_t bytes, long frame);
    // Drops the copies unused for more than kPrescaleIdleFrames frames before frame.
    void dropIdle(long frame);
    // Drops slot's copies (its candidates stay).
    void dropAllOf(PrescaleSlot& slot);
    // Copies held now, and their bytes.
    std::size_t held() const { return copies_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    void drop(std::list<Prescaled>::iterator it);

    std::list<Prescaled> copies_;  // most recently used first
    std::size_t bytes_ = 0;
};

}  // namespace engine::sdl
