#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A huge dt against a tiny interval must not stall a frame: past this many catch-up calls in one
// update, the rest of the excess is dropped.
constexpr int kMaxCatchUp = 1000;
// Dead entries are swept between updates once there are this many (and always after an update).
constexpr std::size_t kSweepAt = 64;

// An interval or delay as the scheduler keeps it: a negative or NaN one counts as 0.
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

Scheduler::~Scheduler() {
    sweeping_ = true;  // callbacks' captures may come back here while they are destroyed
    updates_.clear();
    timers_.clear();
    byTarget_.clear();
}

void Scheduler::add(std::vector<EntryPtr>& list, EntryPtr entry) {
    entry->bornIn = updating_ ? serial_ : 0;
    byTarget_[entry->target].push_back(entry.get());
    list.push_back(std::move(entry));
}

void Scheduler::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    ++dead_;
    auto it = byTarget_.find(e.target);
    if (it != byTarget_.end()) {
        std::vector<Entry*>& mine = it->second;
        mine.erase(std::remove(mine.begin(), mine.end(), &e), mine.end());
        if (mine.empty()) byTarget_.erase(it);
    }
    // The callback's captures go now, unless it is running; the entry itself stays in its list
    // until a sweep, since loops walk the lists by index. Destroying the captures may call back
    // in (a captured node's destructor); every structure is consistent by then.
    if (&e != running_) Callback().swap(e.fn);
}

std::vector<Scheduler::Entry*> Scheduler::entriesOf(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? std::vector<Entry*>{} : it->second;
}

void Scheduler::sweep(bool force) {
    if (updating_ || sweeping_) return;
    while (dead_ > 0 && (force || dead_ >= kSweepAt)) compact();
}

void Scheduler::compact() {
    // Dead entries have lost their callbacks already (but the one that was running): they leave
    // the lists first and are destroyed afterwards, in case a capture calls back in.
    std::vector<EntryPtr> doomed;
    for (std::vector<EntryPtr>* list : {&updates_, &timers_}) {
        auto keep = std::stable_partition(list->begin(), list->end(),
                                          [](const EntryPtr& e) { return !e->dead; });
        for (auto it = keep; it != list->end(); ++it) doomed.push_back(std::move(*it));
        list->erase(keep, list->end());
    }
    dead_ = 0;
    sweeping_ = true;
    doomed.clear();
    sweeping_ = false;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    for (Entry* e : entriesOf(target))
        if (e->kind == Entry::Kind::Update) return;
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Kind::Update;
    e->target = target;
    e->node = target;
    e->paused = paused;
    add(updates_, std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Entry* e : entriesOf(target))
        if (e->kind == Entry::Kind::Update) kill(*e);
    sweep(false);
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
    for (Entry* e : entriesOf(target))
        if (e->kind != Entry::Kind::Update && e->key == key) kill(*e);
    sweep(false);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Entry* e : entriesOf(target)) kill(*e);
    sweep(false);
}

void Scheduler::unscheduleAll() {
    // Indexes: destroying a callback may schedule more, which appends.
    for (std::size_t i = 0; i < updates_.size(); ++i) kill(*updates_[i]);
    for (std::size_t i = 0; i < timers_.size(); ++i) kill(*timers_[i]);
    sweep(true);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return false;
    for (const Entry* e : it->second)
        if (e->kind != Entry::Kind::Update && e->key == key) return true;
    return false;
}

int Scheduler::countForTarget(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : static_cast<int>(it->second.size());
}

void Scheduler::pauseTarget(const void* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end())
        for (Entry* e : it->second) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end())
        for (Entry* e : it->second) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = byTarget_.find(target);
    return it != byTarget_.end() && it->second.front()->paused;
}

void Scheduler::runTimer(Entry& e, float dt) {
    double step = e.started ? dt : 0;
    e.started = true;
    e.elapsed += step;
    if (e.kind == Entry::Kind::Once) {
        if (e.elapsed + Clock::kTolerance < e.interval) return;
        // Dead before the call, so that the callback may schedule the same key again.
        kill(e);
        e.fn(static_cast<float>(e.elapsed));
        return;
    }
    if (e.interval <= 0) {
        e.fn(static_cast<float>(step));
        return;
    }
    int calls = 0;
    while (!e.dead && !e.paused && e.elapsed + Clock::kTolerance >= e.interval) {
        e.elapsed -= e.interval;
        if (++calls > kMaxCatchUp) {
            e.elapsed = 0;
            break;
        }
        e.fn(static_cast<float>(e.interval));
    }
}

void Scheduler::update(float dt) {
    ++serial_;
    updating_ = true;
    if (actionManager_) actionManager_->update(dt);
    // Indexes, not iterators: callbacks may append. Entries added during this update carry its
    // serial and wait for the next one; dead ones stay in place until the sweep below.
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
        running_ = &e;
        runTimer(e, dt);
        running_ = nullptr;
        if (e.dead) Callback().swap(e.fn);
    }
    updating_ = false;
    sweep(true);
}

}  // namespace engine
