#include "video/MouseGameScene.h"

#include "video/MouseGameLayer.h"

MouseGameScene* MouseGameScene::create() {
    auto* scene = new MouseGameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MouseGameScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<MouseGameLayer>(this);
}
