#include "flashcard/VehicleFlashCardScene.h"

#include "shell/ActivityStandInLayer.h"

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
    return ActivityStandInLayer::addTo(this, "Flash cards");
}
