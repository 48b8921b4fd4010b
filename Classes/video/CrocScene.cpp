/*
 * Wraps a new crocodile game in a scene; a layer that fails to initialise fails the scene too.
 */
#include "video/CrocScene.h"

#include "engine/base/Create.h"
#include "video/CrocLayer.h"

CrocScene* CrocScene::create() {
    auto* scene = new CrocScene();
    return engine::finishCreate(scene, scene->init());
}

bool CrocScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<CrocLayer>(this);
}
