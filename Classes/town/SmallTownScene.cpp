#include "town/SmallTownScene.h"

#include "shell/ActivityStandInLayer.h"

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
    return ActivityStandInLayer::addTo(this, "Small town");
}
