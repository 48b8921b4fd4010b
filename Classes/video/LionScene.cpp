#include "video/LionScene.h"

#include "video/LionLayer.h"

LionScene* LionScene::create() {
    auto* scene = new LionScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LionScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<LionLayer>(this);
}
