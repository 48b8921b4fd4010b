/*
 * Chooses the bridge in force: one given to setShared wins, then one given to setPlatform, then
 * the local default.
 */
#include "engine/host/HostBridge.h"

#include "engine/host/LocalHostBridge.h"

namespace engine {
namespace {

HostBridge*& overrideBridge() {
    static HostBridge* bridge = nullptr;
    return bridge;
}

HostBridge*& platformBridge() {
    static HostBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

HostBridge& HostBridge::shared() {
    if (HostBridge* b = overrideBridge()) return *b;
    if (HostBridge* b = platformBridge()) return *b;
    return LocalHostBridge::defaultBridge();
}

// Only the pointer is kept, so the bridge must outlive its use; null uncovers the next choice.
void HostBridge::setShared(HostBridge* bridge) {
    overrideBridge() = bridge;
}

void HostBridge::setPlatform(HostBridge* bridge) {
    platformBridge() = bridge;
}

}  // namespace engine
