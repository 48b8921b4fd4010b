#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A huge dt against a tiny interval must not stall a frame: past this many catch-up calls in one
// update, the rest of the excess is dropped.
constexpr int kMaxCatchUp = 1000;

float sanitize(float seconds) {
    return (std::isfinite(seconds) && seconds > 0) ? seconds : 0;
}

}  // namespace

struct Scheduler::Entry {
    enum class Kind { Update, Repeat, Once };
    Kind kind;
    const void* target;
    Node* node = nullptr;  // for Kind::Update
    std::string key;
    Callback fn;
    double interval = 0;  // Repeat: seconds between calls; Once: the delay
    double elapsed = 0;
    std::uint64_t bornIn = 0;  // the update during which it was added, or 0
    bool started = false;      // false until its first update (which counts zero)
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::add(std::vector<EntryPtr>& list, EntryPtr entry) {
    entry->bornIn = updating_ ? serial_ : 0;
    ++liveByTarget_[entry->target];
    list.push_back(std::move(entry));
}

void Scheduler::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    auto it = liveByTarget_.find(e.target);
    if (it != liveByTarget_.end() && --it->second <= 0) liveByTarget_.erase(it);
    // Dead entries are swept later: the callback may be running right now, and callers walk the
    // lists by index.
    needsCompact_ = true;
}

void Scheduler::sweep() {
    if (sweeping_) return;
    while (needsCompact_ && !updating_) compact();
}

void Scheduler::compact() {
    // Dead entries leave the lists first and are destroyed afterwards: a callback's captures may
    // hold the last reference of a node whose destructor unschedules its own entries.
    std::vector<EntryPtr> dead;
    for (std::vector<EntryPtr>* list : {&updates_, &timers_}) {
        auto keep = std::stable_partition(list->begin(), list->end(),
                                          [](const EntryPtr& e) { return !e->dead; });
        for (auto it = keep; it != list->end(); ++it) dead.push_back(std::move(*it));
        list->erase(keep, list->end());
    }
    needsCompact_ = false;
    sweeping_ = true;  // destructors may kill more entries: the loop in sweep() takes them
    dead.clear();
    sweeping_ = false;
}

template <typename F>
void Scheduler::forTarget(const void* target, F&& f) {
    if (liveByTarget_.find(target) == liveByTarget_.end()) return;
    // Indexes, not iterators: f may kill entries, which may compact the lists.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Entry& e = *updates_[i];
        if (!e.dead && e.target == target) f(e);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Entry& e = *timers_[i];
        if (!e.dead && e.target == target) f(e);
    }
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    for (const EntryPtr& e : updates_)
        if (!e->dead && e->target == target) return;
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Kind::Update;
    e->target = target;
    e->node = target;
    e->paused = paused;
    add(updates_, std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (std::size_t i = 0; i < updates_.size(); ++i)
        if (!updates_[i]->dead && updates_[i]->target == target) {
            kill(*updates_[i]);
            break;
        }
    sweep();
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval,
                         bool paused) {
    if (!target || !fn) return;
    if (!key.empty()) unschedule(target, key);
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Kind::Repeat;
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = sanitize(interval);
    e->paused = paused;
    add(timers_, std::move(e));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback fn, float delay,
                             bool paused) {
    if (!target || !fn) return;
    if (!key.empty()) unschedule(target, key);
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Kind::Once;
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = sanitize(delay);
    e->paused = paused;
    add(timers_, std::move(e));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (liveByTarget_.find(target) == liveByTarget_.end()) return;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Entry& e = *timers_[i];
        if (!e.dead && e.target == target && e.key == key) {
            kill(e);
            if (!key.empty()) break;  // a named key is held by at most one entry
        }
    }
    sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    forTarget(target, [this](Entry& e) { kill(e); });
    sweep();
}

void Scheduler::unscheduleAll() {
    for (std::size_t i = 0; i < updates_.size(); ++i) updates_[i]->dead = true;
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i]->dead = true;
    liveByTarget_.clear();
    needsCompact_ = true;
    sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    if (liveByTarget_.find(target) == liveByTarget_.end()) return false;
    for (const EntryPtr& e : timers_)
        if (!e->dead && e->target == target && e->key == key) return true;
    return false;
}

int Scheduler::countForTarget(const void* target) const {
    auto it = liveByTarget_.find(target);
    return it == liveByTarget_.end() ? 0 : it->second;
}

void Scheduler::pauseTarget(const void* target) {
    forTarget(target, [](Entry& e) { e.paused = true; });
}

void Scheduler::resumeTarget(const void* target) {
    forTarget(target, [](Entry& e) { e.paused = false; });
}

bool Scheduler::isTargetPaused(const void* target) const {
    if (liveByTarget_.find(target) == liveByTarget_.end()) return false;
    for (const EntryPtr& e : updates_)
        if (!e->dead && e->target == target) return e->paused;
    for (const EntryPtr& e : timers_)
        if (!e->dead && e->target == target) return e->paused;
    return false;
}

bool Scheduler::runTimer(Entry& e, float dt) {
    // Returns false when the entry is finished (a one-shot that ran).
    double step = e.started ? dt : 0;
    e.started = true;
    e.elapsed += step;
    if (e.kind == Entry::Kind::Once) {
        if (e.elapsed + 1e-9 < e.interval) return true;
        Callback fn = e.fn;  // the entry dies before the call, so a reschedule from fn is kept
        float elapsed = static_cast<float>(e.elapsed);
        kill(e);
        fn(elapsed);
        return false;
    }
    if (e.interval <= 0) {
        e.fn(static_cast<float>(step));
        return true;
    }
    int calls = 0;
    while (!e.dead && !e.paused && e.elapsed + 1e-9 >= e.interval) {
        e.elapsed -= e.interval;
        if (++calls > kMaxCatchUp) {
            e.elapsed = 0;
            break;
        }
        e.fn(static_cast<float>(e.interval));
    }
    return true;
}

void Scheduler::update(float dt) {
    dt = sanitize(dt);
    ++serial_;
    updating_ = true;
    if (actionManager_) actionManager_->update(dt);
    // Entries appended during this update sit past the sizes read at each step and are skipped by
    // their bornIn stamp anyway; dead ones stay in place until the update ends.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Entry& e = *updates_[i];
        if (e.dead || e.paused || e.bornIn == serial_) continue;
        float step = e.started ? dt : 0;
        e.started = true;
        e.node->update(step);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Entry& e = *timers_[i];
        if (e.dead || e.paused || e.bornIn == serial_) continue;
        runTimer(e, dt);
    }
    updating_ = false;
    sweep();
}

}  // namespace engine
