#pragma once
// The host of the game's benchmarks: it has every host method and does nothing with the calls.

#include "engine/host/LocalHostBridge.h"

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
