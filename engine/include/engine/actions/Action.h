#pragma once
// The base classes of actions: something a node runs over time, stepped by the action manager.
//
// Timing (every timed behaviour of the game relies on it):
//  1. An action run during a frame takes its first step in the next action update, with zero
//     elapsed time; every later update adds the frame's dt.
//  2. A large dt runs every step it covers, in order, exactly once; repeats carry the excess
//     time over into the next round.
//  3. Per target, actions update in the order in which they were run; targets in the order in
//     which they first got an action.
//  4. Actions of a node that is not running are paused, and resume with it.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    // Binds the action to the node that runs it and resets its progress.
    virtual void startWithTarget(Node* target);
    // Ends the action early or after its last step; it forgets its target.
    virtual void stop();
    // True when the action has nothing more to do.
    virtual bool isDone() const;
    // Advances by dt seconds (the action manager calls this once per update).
    virtual void step(float dt);
    // Applies progress t in [0, 1] to the target.
    virtual void update(float t);

    // The node running the action, or null when it is not running.
    Node* getTarget() const { return target_; }
    // The tag nodes find the action by (-1 when none).
    int getTag() const { return tag_; }
    // Sets the tag.
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;  // not retained: the action manager drops actions of a dead node
    int tag_ = -1;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    // The duration in seconds.
    float getDuration() const { return duration_; }
    // Sets the duration in seconds.
    void setDuration(float d) { duration_ = d; }

  protected:
    float duration_ = 0;
};

// An action that lasts a time: progress is elapsed / duration, with the zero first step.
class ActionInterval : public FiniteTimeAction {
  public:
    // Sets the duration; false for a negative or non-finite one.
    bool initWithDuration(float duration);
    // Binds the target and starts again from zero elapsed time.
    void startWithTarget(Node* target) override;
    // True after the first step once the elapsed time reaches the duration (to within 0.1 ms).
    bool isDone() const override;
    // The first step counts no time, later ones add dt; then calls update(elapsed / duration),
    // which is exactly 1 at the end (and for a zero duration).
    void step(float dt) override;
    // Seconds elapsed since the first step.
    float getElapsed() const { return elapsed_; }

  protected:
    float elapsed_ = 0;
    bool firstTick_ = true;

  private:
    double clock_ = 0;  // elapsed time summed in double, so long runs do not drift
};

// An action that happens at once: done after its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  protected:
    bool done_ = false;
};

}  // namespace engine
