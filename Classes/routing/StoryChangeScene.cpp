#include "routing/StoryChangeScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "shell/Globals.h"
#include "video/AllVehicleScene.h"
#include "video/CatScene.h"
#include "video/CrocScene.h"
#include "video/DogScene.h"
#include "video/ElephantScene.h"
#include "video/LionScene.h"
#include "video/MouseGameScene.h"
#include "video/VehicleChooseScene.h"

namespace {

// The story scene for a position; every position without a game of its own gets the choice
// screen, so no value is ever out of range.
engine::Scene* createStoryScene(int position) {
    switch (position) {
        case 0:
            return MouseGameScene::create();
        case 3:
            return DogScene::create();
        case 6:
            return CatScene::create();
        case 9:
            return LionScene::create();
        case 12:
            return CrocScene::create();
        case 15:
            return ElephantScene::create();
        case 18:
            return AllVehicleScene::create();
        default:
            return VehicleChooseScene::create();
    }
}

}  // namespace

void changeStoryScene() {
    // The scene is made before the position moves on: its initialisation sees the value that
    // picked it.
    engine::log("nativeChangeScene: story position %d", singleIntAndroid);
    engine::Scene* scene = createStoryScene(singleIntAndroid);
    if (scene) {
        engine::log("nativeChangeScene: %s", scene->className().c_str());
        engine::Director::shared().replaceScene(scene);
    } else
        engine::log("nativeChangeScene: the story scene for %d could not be made",
                    singleIntAndroid);
    ++singleIntAndroid;
}
