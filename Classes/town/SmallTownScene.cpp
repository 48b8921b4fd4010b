#include "town/SmallTownScene.h"

#include "engine/base/Create.h"
#include "town/SmallTownLayer.h"

SmallTownScene* SmallTownScene::create() {
    auto* scene = new SmallTownScene();
    return engine::finishCreate(scene, scene->init());
}

bool SmallTownScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new SmallTownLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
