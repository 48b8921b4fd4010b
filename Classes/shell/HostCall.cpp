/*
 * Looks up a static host method by class, name and signature, calls it when found, and traces the
 * outcome in the chosen wording.
 */
#include "shell/HostCall.h"

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"

bool callHostStaticVoid(const std::string& classPath, const std::string& name,
                        const std::string& signature, const std::vector<engine::HostValue>& args,
                        HostCallWording wording) {
    engine::HostBridge& bridge = engine::HostBridge::shared();
    std::optional<engine::HostMethod> method = bridge.findStaticMethod(classPath, name, signature);
    bool announced = wording == HostCallWording::Announced;
    if (method) {
        if (announced) engine::log("jni:此函数存在");
        bridge.callStaticVoidMethod(*method, args);
    } else {
        engine::log(announced ? "jni:此函数不存在" : "jni:此方法不存在");
    }
    engine::log(announced ? "jni-java函数执行完毕" : "jni:jni-java 执行完毕");
    // Tells of the lookup alone; the closing trace line above appears even when nothing was
    // called.
    return method.has_value();
}
