#pragma once
// The host of the game's benchmarks: it has every host method and does nothing with the calls;
// and the app's start on it, as a host starts it.

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/host/EngineHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"

// The one quiet host bridge, its record of calls emptied.
inline engine::LocalHostBridge& quietHost() {
    static engine::LocalHostBridge bridge;
    static bool ready = false;
    if (!ready) {
        bridge.setMethod("com/zennabit/wheelora/Wheelora", "playVideo", "(I)V", nullptr);
        bridge.setMethod("com/zennabit/wheelora/Wheelora", "closeApp", "()V", nullptr);
        bridge.setMethod("com/zennabit/wheelora/UmengAnalytics", "sendAnalyticsMeg",
                         "(Ljava/lang/String;I)V", nullptr);
        ready = true;
    }
    bridge.clearCalls();
    return bridge;
}

// A freshly started app at 1024 x 768 with the real pack and the quiet host, its log quiet,
// drawing onto the software surface (or onto nothing when draw is false); nativeCallback is not
// called yet.
inline void startQuietApp(bool draw = true) {
    engine::Log::setEcho(false);
    resetLaunchForTests();
    engine::AutoreleasePool::shared().drain();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setBackendFactory(
        draw ? engine::EngineHost::softwareBackendFactory()
             : [](int, int) { return std::make_unique<engine::NullBackend>(); });
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
    engine::EngineHost::init(1024, 768);
}
