#include "routing/StoryChangeScene.h"

#include <string>

#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "menu/UnitMenuLayer.h"
#include "routing/LoadingLayer.h"
#include "shell/GameBaseLayer.h"
#include "shell/Globals.h"
#include "video/AllVehicleLayer.h"
#include "video/AllVehicleScene.h"
#include "video/CatScene.h"
#include "video/CrocScene.h"
#include "video/DogScene.h"
#include "video/ElephantScene.h"
#include "video/LionScene.h"
#include "video/MouseGameScene.h"
#include "video/VehicleChooseLayer.h"
#include "video/VehicleChooseScene.h"
#include "video/VehicleFatherLayer.h"
#include "video/VideoPlayerManagerANDROID.h"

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

// The scene's one layer, or null.
engine::Node* layerOf(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

bool isStoryScene(engine::Scene* scene) {
    engine::Node* layer = layerOf(scene);
    return dynamic_cast<VehicleFatherLayer*>(layer) || dynamic_cast<AllVehicleLayer*>(layer) ||
           dynamic_cast<VehicleChooseLayer*>(layer);
}

// The screen that the next frame shows: the one waiting for the swap, else the running one.
engine::Scene* currentScene() {
    engine::Director& director = engine::Director::shared();
    return director.getNextScene() ? director.getNextScene() : director.getRunningScene();
}

// Leaves a screen for the story as its Back would leave it: its way out is claimed, so that no
// step of its own builds another next scene, and its music stops. A fade has nothing to claim.
void leaveForStory(engine::Scene* scene) {
    engine::Node* layer = layerOf(scene);
    if (auto* activity = dynamic_cast<GameBaseLayer*>(layer))
        activity->leaveForStory();
    else if (auto* menu = dynamic_cast<UnitMenuLayer*>(layer))
        menu->leaveForStory();
    else if (auto* loading = dynamic_cast<LoadingLayer*>(layer))
        loading->leaveForStory();
    else if (auto* choice = dynamic_cast<VehicleChooseLayer*>(layer))
        choice->leaveForStory();
}

// Makes the story scene for the current position, puts it in place at once and moves the
// position on. The scene is made before the position moves on: its initialisation sees the
// value that picked it.
void showStoryScene() {
    engine::Director& director = engine::Director::shared();
    director.getView()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    engine::log("nativeChangeScene: story position %d", singleIntAndroid);
    engine::Scene* scene = createStoryScene(singleIntAndroid);
    if (scene) {
        engine::log("nativeChangeScene: %s", scene->className().c_str());
        director.replaceScene(scene);
        VideoPlayerManagerANDROID::storyScreenShown();
    } else {
        engine::log("nativeChangeScene: the story scene for %d could not be made",
                    singleIntAndroid);
    }
    ++singleIntAndroid;
}

// The story from its start, from whatever screen runs, as the loading screen's route starts it.
void startStory() {
    engine::Director& director = engine::Director::shared();
    engine::log("nativeChangeScene: no story screen runs; the story starts");
    leaveForStory(director.getRunningScene());
    if (director.getNextScene() != director.getRunningScene())
        leaveForStory(director.getNextScene());
    engine::SoundEngine::shared().stopBackgroundMusic();
    // Made before the first game, so the cloud's frames are there for its answer and the
    // manager's first-use reset of the position happens now, not at the game's request.
    VideoPlayerManagerANDROID::sharedManagerANDROID();
    // Only the loading screen asks for a video outside the story's screens: its answer comes
    // after a request that set isPlayANDROID. A start nobody asked for waits for the host's
    // nativeSetTouch as well, unless that came with this call.
    const bool asked = VideoPlayerManagerANDROID::takePendingRequest();
    if (!asked && !VideoPlayerManagerANDROID::touchesFreedThisFrame()) isPlayANDROID = true;
    // A value left by an earlier visit does not decide the first game.
    singleIntAndroid = 0;
    showStoryScene();
}

}  // namespace

void changeStoryScene() {
    engine::Director& director = engine::Director::shared();
    if (!director.getRunningScene() && !director.getNextScene()) {
        // The menu comes first, with the host's nativeCallback.
        engine::log("nativeChangeScene before the first scene; ignored");
        return;
    }
    engine::Scene* current = currentScene();
    if (!isStoryScene(current)) {
        startStory();
        return;
    }
    if (!VideoPlayerManagerANDROID::takePendingRequest()) {
        // Early, doubled, or late for a screen that has gone: the screen on now asked nothing.
        VideoPlayerManagerANDROID::logIgnoredSceneChange();
        return;
    }
    leaveForStory(current);
    showStoryScene();
}
