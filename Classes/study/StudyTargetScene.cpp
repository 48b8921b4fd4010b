/*
 * Wraps a single StudyTargetLayer in a scene, setting the design resolution before the layer is
 * constructed.
 */
#include "study/StudyTargetScene.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "study/StudyTargetLayer.h"

StudyTargetScene* StudyTargetScene::create() {
    auto* scene = new StudyTargetScene();
    return engine::finishCreate(scene, scene->init());
}

bool StudyTargetScene::init() {
    if (!engine::Scene::init()) return false;
    engine::log("StudyTargetScene::init");
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::NoBorder);
    // The layer's own initialisation hands it to the autorelease pool, success or not.
    auto* layer = new StudyTargetLayer();
    // A failed layer is not added; the false result travels through create to finishCreate, which
    // settles the scene's fate.
    if (!layer->init()) return false;
    addChild(layer, 0);
    return true;
}
