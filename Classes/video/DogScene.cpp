/*
 * Wraps a new dog game in a scene, which cannot be made when the layer's init() fails.
 */
#include "video/DogScene.h"

#include "engine/base/Create.h"
#include "video/DogLayer.h"

DogScene* DogScene::create() {
    auto* scene = new DogScene();
    return engine::finishCreate(scene, scene->init());
}

bool DogScene::init() {
    if (!engine::Scene::init()) return false;
    return VehicleFatherLayer::addNewLayerTo<DogLayer>(this);
}
