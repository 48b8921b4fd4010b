#include "puzzle/PuzzlePicScene.h"

#include "engine/base/Create.h"
#include "shell/ActivityStandInLayer.h"

PuzzlePicScene* PuzzlePicScene::create() {
    auto* scene = new PuzzlePicScene();
    return engine::finishCreate(scene, scene->init());
}

bool PuzzlePicScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Puzzle");
}
