/*
 * Keeps pre-drawn textures in one list ordered by last use, while each slot holds iterators into
 * that list, which stay valid as entries move. A draw calls find first; on a miss due counts the
 * frame, and once it returns true the caller makes room, draws the texture and hands it to add.
 * Removal goes through drop, which keeps slot, list and byte total in step. Queued copies may
 * still read a texture freed here, so the backend flushes them first.
 */
#include "PrescaleCache.h"

#include <algorithm>
#include <iterator>

#include "engine/render/SdlBackend.h"

namespace engine::sdl {

Prescaled* PrescaleCache::find(PrescaleSlot& slot, const PrescaleKey& key, long frame) {
    for (auto it : slot.prescaled)
        if (it->key == key) {
            it->lastUsed = frame;
            copies_.splice(copies_.begin(), copies_, it);
            return &*it;
        }
    return nullptr;
}

bool PrescaleCache::due(PrescaleSlot& slot, const PrescaleKey& key, std::size_t bytes, long frame) {
    // Only a key seen in several recent frames is worth a copy: an animated scale or angle never
    // comes back. A quad moving at one angle comes back to a few whole-pixel shapes in turn.
    if (slot.candidates.size() > 256 && slot.candidatesSwept != frame) {
        slot.candidatesSwept = frame;  // at most once a frame, however many quads come
        for (auto c = slot.candidates.begin(); c != slot.candidates.end();)
            c = c->second.lastFrame < frame - SdlBackend::kPrescaleGapFrames
                    ? slot.candidates.erase(c)
                    : std::next(c);
    }
    PrescaleSlot::Candidate& c = slot.candidates[key];
    // Quads sharing a key within one frame count once; a gap longer than kPrescaleGapFrames
    // restarts the count at 1.
    if (c.lastFrame != frame)
        c.frames = c.lastFrame >= frame - SdlBackend::kPrescaleGapFrames ? c.frames + 1 : 1;
    c.lastFrame = frame;
    return c.frames >= SdlBackend::kPrescaleAfterFrames &&
           bytes <= SdlBackend::kPrescaleBudgetBytes / 4;
}

void PrescaleCache::makeRoom(std::size_t bytes) {
    while (!copies_.empty() && bytes_ + bytes > SdlBackend::kPrescaleBudgetBytes)
        drop(std::prev(copies_.end()));
}

Prescaled& PrescaleCache::add(PrescaleSlot& slot, const PrescaleKey& key, SDL_Texture* texture,
                              std::size_t bytes, long frame) {
    slot.candidates.erase(key);
    copies_.push_front(
        Prescaled{&slot, key, texture, TextureState(), frame, bytes, OpaqueInterior::Box{}, false});
    slot.prescaled.push_back(copies_.begin());
    bytes_ += bytes;
    return copies_.front();
}

void PrescaleCache::dropIdle(long frame) {
    // find and add put the used copy in front, so the loop can stop at the first recent one from
    // the back.
    while (!copies_.empty() && copies_.back().lastUsed < frame - SdlBackend::kPrescaleIdleFrames)
        drop(std::prev(copies_.end()));
}

void PrescaleCache::dropAllOf(PrescaleSlot& slot) {
    while (!slot.prescaled.empty()) drop(slot.prescaled.back());
}

void PrescaleCache::drop(std::list<Prescaled>::iterator it) {
    auto& mine = it->owner->prescaled;
    // Must precede the list erase, which frees the node and leaves the slot's iterator dangling.
    mine.erase(std::find(mine.begin(), mine.end(), it));
    SDL_DestroyTexture(it->texture);
    bytes_ -= it->bytes;
    copies_.erase(it);
}

}  // namespace engine::sdl
