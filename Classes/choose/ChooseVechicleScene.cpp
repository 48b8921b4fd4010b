#include "choose/ChooseVechicleScene.h"

#include "choose/ChooseVechicleLayer.h"
#include "engine/base/Create.h"

ChooseVechicleScene* ChooseVechicleScene::create() {
    auto* scene = new ChooseVechicleScene();
    return engine::finishCreate(scene, scene->init());
}

bool ChooseVechicleScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's base initialisation hands it to the autorelease pool, success or not: it is
    // never deleted here.
    auto* layer = new ChooseVechicleLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
