#include "video/CrocScene.h"

#include "video/CrocLayer.h"

CrocScene* CrocScene::create() {
    auto* scene = new CrocScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CrocScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<CrocLayer>(this);
}
