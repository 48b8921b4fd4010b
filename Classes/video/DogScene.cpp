#include "video/DogScene.h"

#include "video/DogLayer.h"

DogScene* DogScene::create() {
    auto* scene = new DogScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool DogScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<DogLayer>(this);
}
