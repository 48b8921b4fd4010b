/*
 * Puts one parade layer on a scene; if the layer cannot be made, init fails and create reports it.
 */
#include "video/AllVehicleScene.h"

#include "engine/base/Create.h"
#include "video/AllVehicleLayer.h"

AllVehicleScene* AllVehicleScene::create() {
    auto* scene = new AllVehicleScene();
    return engine::finishCreate(scene, scene->init());
}

bool AllVehicleScene::init() {
    if (!engine::Scene::init()) return false;
    AllVehicleLayer* layer = AllVehicleLayer::create();
    if (!layer) return false;
    addChild(layer, 0);
    return true;
}
