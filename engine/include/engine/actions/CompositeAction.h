#pragma once
// The base of the actions that run other actions (Sequence, Spawn, Repeat, RepeatForever). It
// keeps the engine's safety promise for them: no inner action is stepped, and so no callback
// runs, once a callback has stopped or restarted the composite or destroyed its target.
//
// A callback inside an inner action may stop the composite (its owner may then drop it), start it
// again, or destroy the target; a destroyed node's actions are dropped without being stopped. So
// each step holds the composite alive and, after every inner update and stop, asks whether the
// run it began in is still the current one and whether the action manager still keeps actions
// for the target (by address only, never touching the target). A composite stepped by hand, not
// through the action manager, is checked for stops and restarts only.
//
// Time is kept in double precision: the first step counts no time, later ones add dt.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

template <typename Base>
class CompositeAction : public Base {
  public:
    // Adds dt (none on the first step) and runs what the time reached covers.
    void step(float dt) override;
    // Runs what progress t of the duration covers (for composites with a duration).
    void update(float t) override;

  protected:
    // What one step holds while inner actions may run callbacks: a reference that keeps the
    // composite alive, and the run the step belongs to.
    struct StepHold {
        RefPtr<Ref> keep;
        unsigned run;
    };

    // Runs what `time` seconds since the first step cover. Called by step and update.
    virtual void advanceTo(double time) = 0;

    // Starts a new run on target from zero time (call from startWithTarget).
    void beginRun(Node* target);
    // Ends the current run (call from stop, before stopping the inner actions).
    void endRun();
    // The hold for one step; keep it until the step returns.
    StepHold holdForStep();
    // True when a callback stopped or restarted the composite or destroyed its target since the
    // hold was taken: the step must return at once and touch nothing of the target.
    bool interrupted(const StepHold& hold) const;
    // Ends an inner action: its last update, then its stop. False when a callback interrupted the
    // composite on the way (then return at once).
    bool finishInner(FiniteTimeAction* inner, const StepHold& hold);

    double time_ = 0;        // seconds since the first step of the run
    bool firstStep_ = true;  // the next step is the run's first
    unsigned runs_ = 0;      // changes on every start and stop, so a callback's stop is noticed
    bool managed_ = false;   // run through the action manager (not stepped by hand)
};

extern template class CompositeAction<Action>;
extern template class CompositeAction<ActionInterval>;

}  // namespace engine
