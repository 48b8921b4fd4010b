/*
 * Creation is split in two: create() allocates, init() attaches the layer, and finishCreate turns
 * the result of init() into the returned scene or null.
 */
#include "routing/LoadingScene.h"

#include "engine/base/Create.h"
#include "routing/LoadingLayer.h"

LoadingScene* LoadingScene::create() {
    auto* scene = new LoadingScene();
    return engine::finishCreate(scene, scene->init());
}

bool LoadingScene::init() {
    if (!engine::Scene::init()) return false;
    LoadingLayer* layer = LoadingLayer::create();
    if (!layer) return false;
    addChild(layer, 0);
    return true;
}
