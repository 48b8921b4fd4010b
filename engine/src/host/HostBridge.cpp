/*
 * Picks the bridge to the host on each call: an explicit override first, then the JNI bridge if
 * installed, else the local default.
 */
#include "engine/host/HostBridge.h"

#include "engine/host/JniHostBridge.h"
#include "engine/host/LocalHostBridge.h"

namespace engine {
namespace {

HostBridge*& overrideBridge() {
    static HostBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

HostBridge& HostBridge::shared() {
    if (HostBridge* b = overrideBridge()) return *b;
    if (JniHostBridge::isInstalled()) return JniHostBridge::instance();
    return LocalHostBridge::defaultBridge();
}

void HostBridge::setShared(HostBridge* bridge) {
    // Only the pointer is kept, so the bridge must outlive its use here; null restores the
    // automatic choice.
    overrideBridge() = bridge;
}

}  // namespace engine
