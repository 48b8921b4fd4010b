#include "choose/ChooseVechicleScene.h"

#include "engine/base/Create.h"
#include "shell/ActivityStandInLayer.h"

ChooseVechicleScene* ChooseVechicleScene::create() {
    auto* scene = new ChooseVechicleScene();
    return engine::finishCreate(scene, scene->init());
}

bool ChooseVechicleScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Choose the vehicle");
}
