#include "flashcard/VehicleFlashCardScene.h"

#include "flashcard/VehicleFlashCardLayer.h"

VehicleFlashCardScene* VehicleFlashCardScene::create() {
    auto* scene = new VehicleFlashCardScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool VehicleFlashCardScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new VehicleFlashCardLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
