#include "video/VehicleChooseScene.h"

#include "video/VehicleChooseLayer.h"

VehicleChooseScene* VehicleChooseScene::create() {
    auto* scene = new VehicleChooseScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool VehicleChooseScene::init() {
    if (!engine::Scene::init()) return false;
    VehicleChooseLayer* layer = VehicleChooseLayer::create();
    if (!layer) return false;
    addChild(layer, 0, 0);
    return true;
}
