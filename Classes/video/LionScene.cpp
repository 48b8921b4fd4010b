/*
 * Wraps a new lion game in a scene; if the layer cannot initialise, neither can the scene.
 */
#include "video/LionScene.h"

#include "engine/base/Create.h"
#include "video/LionLayer.h"

LionScene* LionScene::create() {
    auto* scene = new LionScene();
    return engine::finishCreate(scene, scene->init());
}

bool LionScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<LionLayer>(this);
}
