/*
 * Fades from the running scene through black to another, as a scene of its own. It holds both
 * scenes meanwhile: visit draws the outgoing one in the first half and the incoming one in the
 * second, under a black veil, while step counts the time and finally hands the incoming scene to
 * the director. finished_ tells onExit and cleanup whether that handover was reached.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

const char* const kStepKey = "TransitionFade.step";

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    auto* t = new TransitionFade;
    return finishCreate(t, t->initWithDuration(duration, scene));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("TransitionFade: null scene");
        return false;
    }
    if (!Scene::init()) return false;
    // A duration that is negative or not finite becomes 0, which ends the fade at the first step.
    duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    in_ = scene;
    Scene* running = Director::shared().getRunningScene();
    // Fading a scene into itself only keeps it.
    if (running != scene) out_ = running;
    return true;
}

TransitionFade::~TransitionFade() {
    // Cut short (the director released the transition for another scene, or ended): the in-scene
    // was entered but never became the running scene, so it leaves the stage with the transition.
    if (in_ && in_->isRunning() && Director::shared().getRunningScene() != in_.get()) {
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (out_ && out_->isRunning()) out_->onExitTransitionDidStart();
    // The incoming scene already runs during the fade; one that is on stage must not be entered
    // twice.
    if (!in_->isRunning()) in_->onEnter();
    schedule([this](float dt) { step(dt); }, 0, kStepKey);
}

void TransitionFade::step(float dt) {
    elapsed_ += dt;
    // The tolerance keeps rounding in the summed steps from costing one more frame.
    if (finished_ || elapsed_ + 1e-6 < duration_) return;
    // Set before replaceScene, because onExit and cleanup read it when the transition leaves.
    finished_ = true;
    unschedule(kStepKey);
    Director::shared().replaceScene(in_.get());
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    if (finished_)
        in_->onEnterTransitionDidFinish();
    else if (in_->isRunning())
        in_->onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    if (!finished_) in_->cleanup();
}

void TransitionFade::visit(RenderContext& ctx) {
    if (!isVisible()) return;
    if (ctx.backend()) ctx.backend()->nodeVisited(*this);
    // 0 at the start and at the end, fully black halfway.
    const float elapsed = getElapsed();
    const float half = duration_ / 2;
    const bool firstHalf = duration_ > 0 && elapsed < half;
    float veil = 0;
    // For a duration of 2 the veil is 0.5 at 0.5 s, 1 at 1 s and 0.5 again at 1.5 s.
    if (duration_ > 0)
        veil = firstHalf ? elapsed / half : std::max(0.0f, (duration_ - elapsed) / half);
    const RenderContext::State saved = ctx.state();
    // Without an outgoing scene the first half shows the veil alone.
    Scene* shown = firstHalf ? out_.get() : in_.get();
    if (shown) shown->visit(ctx);
    ctx.setState(saved);
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::min(1.0f, veil) * 255));
    if (alpha == 0) return;
    const Size win = Director::shared().getWinSize();
    Quad quad;
    quad.pos[0] = Vec2(0, 0);
    quad.pos[1] = Vec2(win.width, 0);
    quad.pos[2] = Vec2(0, win.height);
    quad.pos[3] = Vec2(win.width, win.height);
    quad.color = Color4B{0, 0, 0, alpha};
    quad.blend = BlendMode::Alpha;
    ctx.drawWorldQuad(quad);
}

}  // namespace engine
