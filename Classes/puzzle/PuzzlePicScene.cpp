#include "puzzle/PuzzlePicScene.h"

#include "engine/base/Create.h"
#include "puzzle/PuzzlePicLayer.h"

PuzzlePicScene* PuzzlePicScene::create() {
    auto* scene = new PuzzlePicScene();
    return engine::finishCreate(scene, scene->init());
}

bool PuzzlePicScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new PuzzlePicLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
