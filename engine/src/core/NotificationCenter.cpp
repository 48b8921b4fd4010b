#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    // Never destroyed: nodes remove their observations in their destructors, even at exit.
    static NotificationCenter* centre = new NotificationCenter;
    return *centre;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback fn) {
    if (!observer || !fn) return;
    for (const auto& o : observations_)
        if (!o->removed && o->observer == observer && o->name == name) return;
    observations_.push_back(
        std::make_shared<Observation>(Observation{observer, name, std::move(fn)}));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (const auto& o : observations_)
        if (o->observer == observer && o->name == name) o->removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(const void* observer) {
    bool any = false;
    for (const auto& o : observations_)
        if (o->observer == observer) o->removed = any = true;
    if (any) compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Only those present when the post starts; each is held while it runs.
    std::size_t n = observations_.size();
    for (std::size_t i = 0; i < n && i < observations_.size(); ++i) {
        std::shared_ptr<Observation> o = observations_[i];
        if (o->removed || o->name != name) continue;
        o->fn(object);
    }
    --posting_;
    compact();
}

std::size_t NotificationCenter::observerCount() const {
    return static_cast<std::size_t>(std::count_if(observations_.begin(), observations_.end(),
                                                  [](const auto& o) { return !o->removed; }));
}

void NotificationCenter::compact() {
    if (posting_) return;
    // Out of the list first, destroyed after: a callback's captures may hold the last reference
    // of a node whose destructor removes its own observations.
    auto keep = std::stable_partition(observations_.begin(), observations_.end(),
                                      [](const auto& o) { return !o->removed; });
    std::vector<std::shared_ptr<Observation>> dead(std::make_move_iterator(keep),
                                                   std::make_move_iterator(observations_.end()));
    observations_.erase(keep, observations_.end());
    ++posting_;
    dead.clear();
    --posting_;
}

}  // namespace engine
