#pragma once
// Per-frame update calls, interval timers and one-shot calls, keyed by (target, key).
//
// Timing follows the actions' rule: the first update after something is scheduled counts zero
// elapsed time; every later update adds the frame's dt. So scheduleOnce(fn, 0) runs in the next
// update and scheduleOnce(fn, d) in the first update at which d seconds have accumulated since
// that first one. An interval timer fires once for every whole interval an update covers and
// carries the excess over. Within one update: the action manager first, then the per-frame
// updates, then the timers and one-shots, each in the order in which they were scheduled.
//
// Removing, replacing or adding during an update is safe: a removed entry is never called again,
// even later in the same update, and an added one first runs in the next update.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager;
class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every update (dt 0 the first time); a second call is ignored.
    void scheduleUpdate(Node* target, bool paused);
    // Stops the per-frame update of the target.
    void unscheduleUpdate(Node* target);
    // Calls fn every `interval` seconds (0 or less: every update) with the interval (or the
    // frame's dt for an every-update timer). A non-empty key already scheduled on the target is
    // replaced (the new timer starts afresh); entries with the empty key are anonymous, each
    // call adds one.
    void schedule(const void* target, const std::string& key, Callback fn, float interval,
                  bool paused);
    // Calls fn once, `delay` seconds after the next update, with the time accumulated.
    // Keys behave as for schedule().
    void scheduleOnce(const void* target, const std::string& key, Callback fn, float delay,
                      bool paused);
    // Removes the timer or one-shot with the key; the empty key removes every anonymous one.
    void unschedule(const void* target, const std::string& key);
    // Removes everything scheduled for the target, per-frame update included.
    void unscheduleAllForTarget(const void* target);
    // Removes everything.
    void unscheduleAll();
    // True when a timer or one-shot with the key is pending for the target.
    bool isScheduled(const void* target, const std::string& key) const;
    // Number of pending entries (updates, timers, one-shots) of the target.
    int countForTarget(const void* target) const;

    // Pauses everything of the target (it keeps its accumulated time).
    void pauseTarget(const void* target);
    // Resumes everything of the target.
    void resumeTarget(const void* target);
    // True when the target has entries and they are paused.
    bool isTargetPaused(const void* target) const;

    // The action manager stepped at the start of every update (not owned; null for none).
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }
    // Runs one update: actions, per-frame updates, timers and one-shots.
    // dt is the director's frame time, already clean (finite, not negative).
    void update(float dt);

  private:
    struct Entry;
    using EntryPtr = std::unique_ptr<Entry>;

    void add(std::vector<EntryPtr>& list, EntryPtr entry);
    void kill(Entry& e);
    void sweep(bool force);
    void compact();
    // The target's live entries, copied: callers may kill entries while they walk them.
    std::vector<Entry*> entriesOf(const void* target) const;
    void runTimer(Entry& e, float dt);

    ActionManager* actionManager_ = nullptr;
    std::vector<EntryPtr> updates_;  // in scheduling order; dead ones until the next sweep
    std::vector<EntryPtr> timers_;
    std::unordered_map<const void*, std::vector<Entry*>> byTarget_;  // live entries only
    std::size_t dead_ = 0;                                           // dead entries not swept yet
    const Entry* running_ = nullptr;  // the entry whose callback runs now
    std::uint64_t serial_ = 0;        // number of the update running or last run
    bool updating_ = false;
    bool sweeping_ = false;
};

}  // namespace engine
