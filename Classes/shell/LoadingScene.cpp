/*
 * Builds a scene around one LoadingLayer, handing it to the autorelease pool once init has
 * succeeded.
 */
#include "shell/LoadingScene.h"

#include "shell/LoadingLayer.h"

LoadingScene* LoadingScene::create() {
    auto* scene = new LoadingScene();
    if (!scene->init()) {
        // Nothing else owns the scene before autorelease, so a failed init must free it here.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LoadingScene::init() {
    if (!engine::Scene::init()) return false;
    LoadingLayer* layer = LoadingLayer::create();
    if (!layer) return false;
    addChild(layer, 0);
    return true;
}
