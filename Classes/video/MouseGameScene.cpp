/*
 * Wraps a new mouse game in a scene; the scene fails to initialise when the layer inside it does.
 */
#include "video/MouseGameScene.h"

#include "engine/base/Create.h"
#include "video/MouseGameLayer.h"

MouseGameScene* MouseGameScene::create() {
    auto* scene = new MouseGameScene();
    return engine::finishCreate(scene, scene->init());
}

bool MouseGameScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<MouseGameLayer>(this);
}
