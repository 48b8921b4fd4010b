#include "choose/ChooseVechicleScene.h"

#include "shell/ActivityStandInLayer.h"

ChooseVechicleScene* ChooseVechicleScene::create() {
    auto* scene = new ChooseVechicleScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool ChooseVechicleScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Choose the vehicle");
}
