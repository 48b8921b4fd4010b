#include "routing/NativeEntries.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/scene/Scene.h"
#include "routing/FirstScene.h"
#include "routing/StoryChangeScene.h"
#include "shell/Globals.h"
#include "video/VideoPlayerManagerANDROID.h"

void wheeloraNativeCallback() {
    engine::Director& director = engine::Director::shared();
    if (!engine::Application::shared()) {
        engine::log("nativeCallback before the launch; ignored");
        return;
    }
    if (director.getRunningScene() || director.getNextScene()) {
        // The host calls it once; a repeated call must not start a second first scene.
        engine::log("nativeCallback: the first scene already runs; this call is ignored");
        return;
    }
    engine::Scene* scene = createFirstScene();
    if (!scene) {
        engine::log("nativeCallback: the first scene could not be made");
        return;
    }
    director.runWithScene(scene);
}

void wheeloraNativecloseApp() {
    ispre_exit = false;
    engine::Director::shared().end();
}

void wheeloraNativecancleCloseApp() {
    ispre_exit = false;
}

void wheeloraNativeSetTouch() {
    isPlayANDROID = false;
    VideoPlayerManagerANDROID::noteTouchesFreed();
}

void wheeloraNativeChangeScene() {
    if (!engine::Application::shared()) {
        // No director set up yet: a story scene could not be shown, and the menu must come first.
        engine::log("nativeChangeScene before the launch; ignored");
        return;
    }
    changeStoryScene();
}
