#pragma once
// The director: runs the scenes and the frame.
//
// One frame, mainLoop(dt), in this order:
//  1. dt: a negative, NaN or infinite dt counts as 0, and so does the first dt after resume();
//     the engine's Clock advances by it. This guard is silent: hosts reach the frame through
//     EngineHost, which logs a bad dt and caps a long one; it keeps direct callers (tests, tools)
//     from handing the scheduler a bad time.
//  2. Unless paused, the scheduler's update: the actions first, then the per-frame updates, then
//     the timers and one-shots.
//  3. A pending end(), or else a pending scene swap: the old scene gets onExitTransitionDidStart,
//     onExit and cleanup and is released (the destructors of its layers run here), then the new
//     scene gets onEnter and onEnterTransitionDidFinish.
//  4. Drawing through the render backend, when one is set (an empty frame while no scene runs).
//  5. The autorelease pool is drained.
//
// Transitions: a scene whose isTransition() is true takes over the scene it replaces. When the
// next scene is a transition, the running scene is neither exited nor cleaned up at the swap, only
// released by the director, so the transition must hold it (it reads getRunningScene() when it is
// created) and exit it itself. A new scene that is already running (the in-scene a transition
// entered) is not entered again. While the running scene is a transition no touch or key is
// delivered.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class RenderBackend;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

class Director {
  public:
    // The one director of the engine (never destroyed, so nodes may outlive static teardown).
    static Director& shared();

    // Runs the first scene from the next frame's swap.
    // A second call, a null scene, or a call after end() is logged and ignored.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame's swap; the latest replacement wins.
    // Null is logged and ignored; with no scene given yet it is run as the first scene (logged).
    void replaceScene(Scene* scene);
    // The scene running now, or null.
    Scene* getRunningScene() const { return running_.get(); }
    // The scene waiting for the next swap, or null.
    Scene* getNextScene() const { return next_.get(); }

    // Stops the scheduler (actions and timers) until resume(); drawing goes on.
    void pause();
    // Restarts the scheduler; the next frame's dt counts as 0.
    void resume();
    // True between pause() and resume().
    bool isPaused() const { return paused_; }

    // Ends the engine at the next frame: the scene exits, is cleaned up and released, the end
    // listeners empty the caches, and the engine stops (mainLoop then does nothing).
    void end();
    // False once the engine has ended.
    bool isRunning() const { return !ended_; }
    // True once the engine has ended.
    bool hasEnded() const { return ended_; }
    // Adds a hook called when the engine ends or is reset (the texture and frame caches register
    // here). Returns an id for removeEndListener. Listeners survive reset().
    int addEndListener(std::function<void()> listener);
    // Removes a hook; unknown ids are ignored.
    void removeEndListener(int id);

    // The frame interval the host should keep, in seconds (default 1/60).
    // A value that is not positive and finite is logged and ignored.
    void setAnimationInterval(double seconds);
    // The frame interval the host should keep, in seconds.
    double getAnimationInterval() const { return animationInterval_; }
    // Whether frame statistics are shown (drawn by backends that can).
    void setDisplayStats(bool on) { displayStats_ = on; }
    // True when frame statistics are to be shown.
    bool isDisplayStats() const { return displayStats_; }

    // The design size in points.
    Size getWinSize() const;
    // The dt the last frame used (after the corrections of step 1).
    float getDeltaTime() const { return deltaTime_; }
    // Frames run since the start or the last reset().
    unsigned long getTotalFrames() const { return totalFrames_; }

    // Runs one frame (see the top of this file).
    void mainLoop(float dt);
    // Draws the running scene now, without advancing anything (hosts redrawing a snapshot).
    void drawScene();

    // The view: frame size, design resolution and screen fit.
    View* getView() const { return view_.get(); }
    // The scheduler that every node's schedules and actions run on.
    Scheduler* getScheduler() const { return scheduler_.get(); }
    // The action manager, stepped first in every scheduler update.
    ActionManager* getActionManager() const { return actionManager_.get(); }
    // The dispatcher of touches (in design points) to targeted handlers.
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    // The dispatcher of remote key messages to the layers with key input enabled.
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    // The backend frames are drawn through (not owned; null draws nothing); the pictures loaded
    // from now on are decoded into the memory it lends, if it lends any.
    void setRenderBackend(RenderBackend* backend);
    // The backend frames are drawn through, or null.
    RenderBackend* getRenderBackend() const { return backend_; }
    // True when touches and keys are delivered now: a scene runs, it is not a transition, and the
    // engine has not ended.
    bool acceptsInput() const;

    // Ends and releases everything at once and returns the director, the view, the dispatchers,
    // the scheduler, the action manager and the clock to their initial state (tests and hosts).
    void reset();

  private:
    Director();
    void swapScenes();
    void finishEnd();
    void releaseScenes();
    void notifyEndListeners();
    void installGates();

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool firstSceneGiven_ = false;
    bool paused_ = false;
    bool zeroNextDt_ = false;
    bool endPending_ = false;
    bool ended_ = false;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    float deltaTime_ = 0;
    unsigned long totalFrames_ = 0;
    RenderBackend* backend_ = nullptr;
    std::unique_ptr<View> view_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::vector<std::pair<int, std::function<void()>>> endListeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
