#include "shell/RendererStart.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/host/EngineHost.h"
#include "shell/GameApplication.h"
#include "shell/Globals.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace {

// The one application; made by the first start and kept for the life of the process.
GameApplication*& application() {
    static GameApplication* app = nullptr;
    return app;
}

void rebuildDrawingState() {
    // EngineHost has already put a new surface in place, so the backend's copies of the
    // textures went with the old one; the cached pictures are read again for the new one.
    engine::TextureCache::shared().reloadAllTextures();
}

}  // namespace

void rendererStart(int width, int height) {
    if (!engine::Application::shared()) {
        engine::View::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        engine::log("rendererStart: first start, surface %d x %d", width, height);
        application() = new GameApplication();
        application()->run();
        return;
    }
    engine::log("rendererStart: drawing context re-created, surface %d x %d", width, height);
    rebuildDrawingState();
    engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
}

void registerRendererStart() {
    if (!engine::EngineHost::hasRendererStartHook())
        engine::EngineHost::setRendererStartHook(&rendererStart);
}

void resetLaunchForTests() {
    engine::EngineHost::reset();
    delete application();
    application() = nullptr;
    isPlayANDROID = true;
    _targetScene = 0;
    singleIntAndroid = 0;
    backLevel = 0;
    ispre_exit = false;
    VideoPlayerManagerANDROID::resetForTests();
}
