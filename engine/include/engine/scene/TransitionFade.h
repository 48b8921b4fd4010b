#pragma once
// A scene that passes from the running scene to another through black: the running (out) scene
// fades to black over the first half of the duration, the new (in) scene comes out of black over
// the second half.
//
// Give it to Director::replaceScene. It takes the running scene when it is made. When it starts
// it tells the out-scene that its exit begins and enters the in-scene (whose actions and
// schedules run from then on); when the time is up it asks the director to replace it with the
// in-scene, which the director does not enter again. At that swap the out-scene gets onExit and
// cleanup, the in-scene onEnterTransitionDidFinish, and the out-scene is released with the
// transition. A transition cut short (the engine ends, or another scene replaces it) exits both.
// No touch or key is delivered while it runs.

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionFade : public Scene {
  public:
    // A fade of `duration` seconds from the running scene to `scene`.
    // Returns null (logged) for a null scene; a negative or non-finite duration counts as 0.
    static TransitionFade* create(float duration, Scene* scene);
    // Initialises the fade (create() calls this); false for a null scene.
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionFade() override;

    bool isTransition() const override { return true; }
    // The scene faded to.
    Scene* getInScene() const { return in_.get(); }
    // The scene faded from (null when nothing ran before).
    Scene* getOutScene() const { return out_.get(); }
    // The whole fade, in seconds.
    float getDuration() const { return duration_; }
    // Seconds run so far.
    float getElapsed() const { return float(elapsed_); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the out-scene or the in-scene, then the black veil over it.
    void visit(RenderContext& ctx) override;

  private:
    void step(float dt);

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;  // in double, so 18 frames of 1/60 s make 0.3 s
    bool finished_ = false;
};

}  // namespace engine
