#include "engine/core/Director.h"

#include <cmath>

#include "engine/assets/PixelStore.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/View.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Scene.h"

namespace engine {

void Director::setRenderBackend(RenderBackend* backend) {
    backend_ = backend;
    PixelStore::setCurrent(backend ? backend->pixelStore() : nullptr);
}

Director& Director::shared() {
    // Never destroyed: a node released during static teardown still finds its scheduler.
    static Director* director = new Director;
    return *director;
}

Director::Director()
    : view_(std::make_unique<View>()),
      actionManager_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    scheduler_->setActionManager(actionManager_.get());
    installGates();
}

// reset calls this again, so gates set in the meantime are replaced.
void Director::installGates() {
    touchDispatcher_->setGate([this] { return acceptsInput(); });
    keypadDispatcher_->setGate([this] { return acceptsInput(); });
}

// The gates are closed before the first scene enters, during a transition and after the end. A
// pause does not close them.
bool Director::acceptsInput() const {
    return running_ && !running_->isTransition() && !ended_;
}

// --- Scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (ended_) {
        log("Director::runWithScene: the engine has ended, scene ignored");
        return;
    }
    if (firstSceneGiven_) {
        log("Director::runWithScene: a scene is already running, ignored (use replaceScene)");
        return;
    }
    firstSceneGiven_ = true;
    // Only stored here: swapScenes enters it in the next mainLoop, and running_ stays null until
    // then.
    next_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    if (ended_) {
        log("Director::replaceScene: the engine has ended, scene ignored");
        return;
    }
    if (!firstSceneGiven_) {
        log("Director::replaceScene: no scene runs yet, running this one first");
        firstSceneGiven_ = true;
        next_ = scene;
        return;
    }
    if (scene == running_.get()) {
        // Replacing the running scene by itself keeps it, and cancels a pending replacement.
        log("Director::replaceScene: scene is already running, kept");
        next_ = nullptr;
        return;
    }
    next_ = scene;  // a replacement still pending is dropped: the latest one wins
}

void Director::swapScenes() {
    // Both members are emptied before any scene callback runs, so a replaceScene called from
    // onExit fills next_ anew and waits for the following frame.
    RefPtr<Scene> old = std::move(running_);
    RefPtr<Scene> incoming = std::move(next_);
    running_ = nullptr;
    next_ = nullptr;
    // A transition takes over the scene it replaces and exits it itself.
    if (old && !incoming->isTransition()) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    running_ = incoming;
    old = nullptr;  // the old scene's destructors run here, before the new scene enters
    // The in-scene of a finished transition is already running.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::releaseScenes() {
    RefPtr<Scene> old = std::move(running_);
    // A pending scene gets no exit or cleanup calls, only a release.
    RefPtr<Scene> pending = std::move(next_);
    running_ = nullptr;
    next_ = nullptr;
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
}

// --- Pause and end -----------------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    zeroNextDt_ = true;  // the time spent paused is not played back
}

void Director::end() {
    if (!ended_) endPending_ = true;
}

void Director::finishEnd() {
    endPending_ = false;
    // Scenes go first, while the scheduler and dispatchers still hold what onExit and cleanup may
    // want to remove. The calls below then clear whatever the scenes left behind.
    releaseScenes();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->forgetTouches();
    keypadDispatcher_->removeAllDelegates();
    // Drained before the caches are emptied, since autoreleased objects may still hold frames or
    // textures.
    AutoreleasePool::shared().drain();
    // Frames hold their textures, so the frames go first; then every texture can go.
    SpriteFrameCache::shared().removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
    // Set before the listeners run, so a scene they offer is refused.
    ended_ = true;
    notifyEndListeners();
}

int Director::addEndListener(std::function<void()> listener) {
    // An empty function would throw when called, so it is not stored and gets id 0.
    if (!listener) return 0;
    int id = nextListenerId_++;
    endListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Director::removeEndListener(int id) {
    for (auto it = endListeners_.begin(); it != endListeners_.end(); ++it)
        if (it->first == id) {
            endListeners_.erase(it);
            return;
        }
}

void Director::notifyEndListeners() {
    // A copy: a listener may add or remove listeners.
    auto listeners = endListeners_;
    // A listener removed by an earlier one is still called in this round, and one added now waits
    // for the next.
    for (auto& l : listeners) l.second();
}

// --- Settings ----------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // A rejected interval leaves the old one in force. mainLoop does not read it: dt comes from
    // the caller.
    if (!std::isfinite(seconds) || seconds <= 0) {
        log("Director::setAnimationInterval: invalid interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

Size Director::getWinSize() const {
    return view_->getDesignResolutionSize();
}

// --- The frame ---------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (ended_) {
        AutoreleasePool::shared().drain();
        return;
    }
    // A negative dt would turn the clock back, and a NaN would stay in its sum for good.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (zeroNextDt_) {
        dt = 0;
        zeroNextDt_ = false;
    }
    deltaTime_ = dt;
    // The clock moves on even while paused. Only the scheduler, and with it the actions, stands
    // still.
    Clock::advance(dt);
    if (!paused_) scheduler_->update(dt);
    // An end wins over a pending scene, which finishEnd releases without entering it.
    if (endPending_)
        finishEnd();
    else if (next_)
        swapScenes();
    // The frame that ends the engine is not drawn, but it is still counted.
    if (!ended_) drawScene();
    ++totalFrames_;
    AutoreleasePool::shared().drain();
}

void Director::drawScene() {
    if (!backend_) return;
    backend_->beginFrame();
    // Without a running scene the backend still gets an empty frame.
    if (running_) {
        RenderContext ctx(backend_);
        running_->visit(ctx);
    }
    backend_->endFrame();
}

void Director::reset() {
    releaseScenes();
    AutoreleasePool::shared().drain();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->forgetTouches();
    keypadDispatcher_->removeAllDelegates();
    installGates();
    notifyEndListeners();
    AutoreleasePool::shared().drain();
    view_->reset();
    firstSceneGiven_ = false;
    paused_ = false;
    zeroNextDt_ = false;
    endPending_ = false;
    ended_ = false;
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    deltaTime_ = 0;
    totalFrames_ = 0;
    setRenderBackend(nullptr);
    Clock::reset();
}

}  // namespace engine
