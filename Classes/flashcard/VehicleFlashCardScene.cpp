#include "flashcard/VehicleFlashCardScene.h"

#include "engine/base/Create.h"
#include "flashcard/VehicleFlashCardLayer.h"

VehicleFlashCardScene* VehicleFlashCardScene::create() {
    auto* scene = new VehicleFlashCardScene();
    return engine::finishCreate(scene, scene->init());
}

bool VehicleFlashCardScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new VehicleFlashCardLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
