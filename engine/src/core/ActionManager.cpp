#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Dead records are swept once there are this many, and after every update.
constexpr std::size_t kSweepAt = 64;

}  // namespace

class ActionManager::Busy {
  public:
    explicit Busy(ActionManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() {
        if (--m_.busy_ == 0) m_.settle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    ActionManager& m_;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Released without stop(): their targets may be gone already.
    ++busy_;
    records_.clear();
    byTarget_.clear();
    graveyard_.clear();
}

ActionManager::Record* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null %s ignored", action ? "target" : "action");
        return;
    }
    if (action->getTarget()) {
        log("ActionManager::addAction: %s is already running, ignored",
            action->className().c_str());
        return;
    }
    Busy busy(*this);
    Record* r = find(target);
    if (!r) {
        records_.push_back(std::make_unique<Record>());
        r = records_.back().get();
        r->target = target;
        r->paused = paused;
        byTarget_[target] = r;
    }
    r->slots.push_back(Slot{RefPtr<Action>(action), updating_ ? serial_ : 0});
    action->startWithTarget(target);
}

void ActionManager::dropSlot(Record& r, std::size_t index, bool callStop) {
    RefPtr<Action> action = std::move(r.slots[index].action);
    r.slots[index].action = nullptr;
    if (!action) return;
    if (!r.dirty && !r.dead) {
        r.dirty = true;
        dirty_.push_back(&r);
    }
    if (callStop) action->stop();
    graveyard_.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Busy busy(*this);
    Record* r = find(action->getTarget());
    if (!r) return;
    for (std::size_t i = 0; i < r->slots.size(); ++i)
        if (r->slots[i].action == action) {
            dropSlot(*r, i, true);
            break;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Busy busy(*this);
    Record* r = find(target);
    if (!r || tag == -1) return;
    for (std::size_t i = 0; i < r->slots.size(); ++i)
        if (r->slots[i].action && r->slots[i].action->getTag() == tag) {
            dropSlot(*r, i, true);
            break;
        }
}

void ActionManager::dropRecord(Node* target, bool callStop) {
    Busy busy(*this);
    Record* r = find(target);
    if (!r) return;
    // Forgotten at once, so a new node at the same address gets a record of its own.
    byTarget_.erase(target);
    r->dead = true;
    ++deadRecords_;
    for (std::size_t i = 0; i < r->slots.size(); ++i) dropSlot(*r, i, callStop);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    dropRecord(target, true);
}

void ActionManager::targetDestroyed(Node* target) {
    dropRecord(target, false);
}

void ActionManager::removeAllActions() {
    Busy busy(*this);
    std::vector<Node*> targets;
    for (const auto& r : records_)
        if (!r->dead) targets.push_back(r->target);
    for (Node* t : targets) dropRecord(t, true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Record* r = find(target);
    if (!r || tag == -1) return nullptr;
    for (const Slot& s : r->slots)
        if (s.action && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Record* r = find(target);
    if (!r) return 0;
    int n = 0;
    for (const Slot& s : r->slots)
        if (s.action) ++n;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Record* r = find(target)) r->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Record* r = find(target)) r->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Record* r = find(target);
    return r && r->paused;
}

void ActionManager::compact() {
    for (Record* r : dirty_) {
        auto& slots = r->slots;
        slots.erase(
            std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
            slots.end());
        r->dirty = false;
    }
    dirty_.clear();
    // A record stays while its target lives, so the order of targets is the order in which they
    // first got an action; only cleanup and destruction kill it. Its actions are in the
    // graveyard already, so erasing it releases nothing.
    if (deadRecords_ > 0 && (sweepRecords_ || deadRecords_ >= kSweepAt)) {
        records_.erase(std::remove_if(records_.begin(), records_.end(),
                                      [](const std::unique_ptr<Record>& r) { return r->dead; }),
                       records_.end());
        deadRecords_ = 0;
    }
    sweepRecords_ = false;
}

void ActionManager::settle() {
    // Called with no operation in progress. Releasing may destroy nodes and actions whose
    // destructors call back in; they run as one more busy level, and whatever they drop is
    // released by the next round.
    ++busy_;
    compact();
    while (!graveyard_.empty()) {
        std::vector<RefPtr<Action>> dead;
        dead.swap(graveyard_);
        dead.clear();
        compact();
    }
    --busy_;
}

void ActionManager::update(float dt) {
    Busy busy(*this);
    bool outer = !updating_;
    updating_ = true;
    ++serial_;
    // Indexes throughout: actions may run, stop and destroy anything while they step. Records
    // and slots stay in place while the manager is busy.
    for (std::size_t ri = 0; ri < records_.size(); ++ri) {
        Record* r = records_[ri].get();
        for (std::size_t ai = 0; ai < r->slots.size(); ++ai) {
            if (r->dead || r->paused) break;
            if (!r->slots[ai].action || r->slots[ai].bornIn == serial_) continue;
            RefPtr<Action> action = r->slots[ai].action;
            action->step(dt);
            if (r->dead) break;
            if (r->slots[ai].action == action && action->isDone()) dropSlot(*r, ai, true);
        }
    }
    if (outer) {
        updating_ = false;
        sweepRecords_ = true;
    }
}

}  // namespace engine
