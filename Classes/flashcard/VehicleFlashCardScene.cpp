#include "flashcard/VehicleFlashCardScene.h"

#include "engine/base/Create.h"
#include "shell/ActivityStandInLayer.h"

VehicleFlashCardScene* VehicleFlashCardScene::create() {
    auto* scene = new VehicleFlashCardScene();
    return engine::finishCreate(scene, scene->init());
}

bool VehicleFlashCardScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Flash cards");
}
