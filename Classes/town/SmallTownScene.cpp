#include "town/SmallTownScene.h"

#include "engine/base/Create.h"
#include "shell/ActivityStandInLayer.h"

SmallTownScene* SmallTownScene::create() {
    auto* scene = new SmallTownScene();
    return engine::finishCreate(scene, scene->init());
}

bool SmallTownScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Small town");
}
