#include "town/SmallTownScene.h"

#include "town/SmallTownLayer.h"

SmallTownScene* SmallTownScene::create() {
    auto* scene = new SmallTownScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SmallTownScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new SmallTownLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
