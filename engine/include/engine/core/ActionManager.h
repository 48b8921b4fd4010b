#pragma once
// Steps the running actions once per update.
//
// Per target, actions update in the order in which they were run; targets in the order in which
// they first got an action (a target keeps its place until its actions are removed by cleanup or
// its destruction). An action run during an update takes its first step in the next update. An
// action that is done is stopped and released. Adding, stopping and destroying during an update
// is safe. The manager retains its actions but not their targets: a node's destructor tells the
// manager, which drops the node's actions without calling them again.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget now, first step in the next update).
    // `paused` applies when the target has no actions yet. A null action or target, or an action
    // that is already running, is logged and ignored.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and removes one action; unknown ones are ignored.
    void removeAction(Action* action);
    // Stops and removes the first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    // Stops and removes every action of the target.
    void removeAllActionsFromTarget(Node* target);
    // Drops every action of a target that is being destroyed, without calling them.
    void targetDestroyed(Node* target);
    // Stops and removes everything.
    void removeAllActions();
    // The first action of the target with the tag, or null (also for the tag -1).
    Action* getActionByTag(int tag, const Node* target) const;
    // Number of actions of the target, paused ones included.
    int numberOfRunningActionsInTarget(const Node* target) const;
    // Number of targets with a record (for tests).
    std::size_t targetCount() const { return byTarget_.size(); }

    // Pauses or resumes the actions of the target.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    // True when the target's actions are paused.
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every target that is not paused.
    void update(float dt);

  private:
    struct Slot {
        RefPtr<Action> action;  // null once removed
        std::uint64_t bornIn;   // update in which it was added (it is not stepped in that one)
    };
    struct Record {
        Node* target;
        std::vector<Slot> slots;
        bool paused = false;
        bool dead = false;
        bool dirty = false;  // has removed slots to sweep
    };

    // Held by every operation: the last one out sweeps and releases what was dropped, so a
    // destructor that calls back in never sees the lists change under an outer loop.
    class Busy;

    Record* find(const Node* target) const;
    void dropSlot(Record& r, std::size_t index, bool callStop);
    void dropRecord(Node* target, bool callStop);
    void compact();
    void settle();

    std::vector<std::unique_ptr<Record>> records_;       // dead ones until a sweep
    std::unordered_map<const Node*, Record*> byTarget_;  // live records only
    std::vector<Record*> dirty_;                         // records with removed slots
    std::size_t deadRecords_ = 0;
    std::vector<RefPtr<Action>> graveyard_;  // dropped, released when the outermost call ends
    std::uint64_t serial_ = 0;
    int busy_ = 0;
    bool updating_ = false;
    bool sweepRecords_ = false;  // sweep dead records at the next settle whatever their number
};

}  // namespace engine
