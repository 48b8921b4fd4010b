#include "video/CatScene.h"

#include "video/CatLayer.h"

CatScene* CatScene::create() {
    auto* scene = new CatScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CatScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<CatLayer>(this);
}
