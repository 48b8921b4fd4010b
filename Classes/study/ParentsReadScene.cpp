#include "study/ParentsReadScene.h"

#include "study/ParentsReadLayer.h"

bool ParentsReadScene::init() {
    if (!engine::Scene::init()) return false;
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new ParentsReadLayer();
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
