#include "video/MouseGameScene.h"

#include "engine/base/Create.h"
#include "shell/ActivityStandInLayer.h"

MouseGameScene* MouseGameScene::create() {
    auto* scene = new MouseGameScene();
    return engine::finishCreate(scene, scene->init());
}

bool MouseGameScene::init() {
    if (!engine::Scene::init()) return false;
    return ActivityStandInLayer::addTo(this, "Video story: mouse game");
}
