/*
 * Wraps a new elephant game in a scene; a false from the layer's init() also fails the scene.
 */
#include "video/ElephantScene.h"

#include "engine/base/Create.h"
#include "video/ElephantLayer.h"

ElephantScene* ElephantScene::create() {
    auto* scene = new ElephantScene();
    return engine::finishCreate(scene, scene->init());
}

bool ElephantScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<ElephantLayer>(this);
}
