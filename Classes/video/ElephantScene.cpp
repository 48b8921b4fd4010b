#include "video/ElephantScene.h"

#include "video/ElephantLayer.h"

ElephantScene* ElephantScene::create() {
    auto* scene = new ElephantScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool ElephantScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<ElephantLayer>(this);
}
