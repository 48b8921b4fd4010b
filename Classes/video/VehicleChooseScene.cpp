/*
 * Wraps a new choice screen in a scene; the layer's create() returns null on failure, so it is
 * tested before being added.
 */
#include "video/VehicleChooseScene.h"

#include "engine/base/Create.h"
#include "video/VehicleChooseLayer.h"

VehicleChooseScene* VehicleChooseScene::create() {
    auto* scene = new VehicleChooseScene();
    return engine::finishCreate(scene, scene->init());
}

bool VehicleChooseScene::init() {
    if (!engine::Scene::init()) return false;
    VehicleChooseLayer* layer = VehicleChooseLayer::create();
    if (!layer) return false;
    addChild(layer, 0, 0);
    return true;
}
