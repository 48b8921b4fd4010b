/*
 * Builds the main-menu screen; the 1024 by 768 design size is set before the layer is made,
 * because the layer places its nodes by 768 - y.
 */
#include "menu/UnitMenuScene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "menu/UnitMenuLayer.h"

UnitMenuScene* UnitMenuScene::create() {
    auto* scene = new UnitMenuScene();
    return engine::finishCreate(scene, scene->init());
}

bool UnitMenuScene::init() {
    if (!engine::Scene::init()) return false;
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::NoBorder);
    UnitMenuLayer* layer = UnitMenuLayer::create();
    if (!layer) return false;
    layer->setScaleY(0.9f);
    addChild(layer, 0);
    return true;
}
