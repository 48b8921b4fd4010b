/*
 * Logs one report, then looks up the host's static method and calls it with the name and the kind
 * as an int.
 */
#include "Umeng/sendUmengMsg.h"

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"

void sendUmengMsg(std::string name, UMengEventType type) {
    engine::log("sendUmengMsg: %s %d", name.c_str(), static_cast<int>(type));
    engine::log("%s:%d %s", "sendUmengMsg.cpp", 25, "sendUmengMsg");
    engine::HostBridge& bridge = engine::HostBridge::shared();
    std::optional<engine::HostMethod> method = bridge.findStaticMethod(
        "com/zennabit/wheelora/UmengAnalytics", "sendAnalyticsMeg", "(Ljava/lang/String;I)V");
    if (method) {
        // The text is a local reference, so it is released once the call is done.
        engine::HostString text = bridge.newHostString(name);
        bridge.callStaticVoidMethod(*method, {text, static_cast<int>(type)});
        bridge.deleteLocalRef(text);
    } else {
        engine::log("jni:此方法不存在");
    }
    engine::log("jni:jni-java 执行完毕");
}
