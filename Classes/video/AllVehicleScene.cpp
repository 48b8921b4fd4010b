#include "video/AllVehicleScene.h"

#include "video/AllVehicleLayer.h"

AllVehicleScene* AllVehicleScene::create() {
    auto* scene = new AllVehicleScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool AllVehicleScene::init() {
    if (!engine::Scene::init()) return false;
    AllVehicleLayer* layer = AllVehicleLayer::create();
    if (!layer) return false;
    addChild(layer, 0);
    return true;
}
