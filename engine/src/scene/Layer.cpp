/*
 * A node the size of the window that takes touch and key input only while it is on stage. The two
 * enabled flags hold what is wanted, and onEnter turns them into dispatcher registrations. Leaving
 * the stage removes the registrations but keeps the flags, so entering again restores the same
 * input.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {
namespace {

TouchDispatcher& touches() {
    return *Director::shared().getTouchDispatcher();
}
KeypadDispatcher& keys() {
    return *Director::shared().getKeypadDispatcher();
}

}  // namespace

Layer* Layer::create() {
    auto* l = new Layer;
    return finishCreate(l, l->init());
}

Layer::~Layer() {
    // A layer destroyed without leaving the stage must not stay behind in the dispatchers.
    unregisterInput();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter acts on it later.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        touches().removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    touches().addTargetedDelegate(this, 0, false);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        keys().addDelegate(this);
    else
        keys().removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keys().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    unregisterInput();
    Node::onExit();
}

// Removes from both dispatchers without checking the flags, and runs again in the destructor after
// onExit, so removal must tolerate a delegate that is not registered.
void Layer::unregisterInput() {
    touches().removeDelegate(this);
    keys().removeDelegate(this);
}

}  // namespace engine
