#include "puzzle/PuzzlePicScene.h"

#include "shell/ActivityStandInLayer.h"

PuzzlePicScene* PuzzlePicScene::create() {
    auto* scene = new PuzzlePicScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool PuzzlePicScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Puzzle");
}
