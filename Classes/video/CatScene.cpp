/*
 * Wraps a new cat game in a scene; when the layer cannot initialise, creation fails with it.
 */
#include "video/CatScene.h"

#include "engine/base/Create.h"
#include "video/CatLayer.h"

CatScene* CatScene::create() {
    auto* scene = new CatScene();
    return engine::finishCreate(scene, scene->init());
}

bool CatScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<CatLayer>(this);
}
