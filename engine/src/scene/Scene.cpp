/*
 * Sets up a scene node the size of the window, with its anchor at the centre but ignored when it
 * is positioned.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* s = new Scene;
    return finishCreate(s, s->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace engine
