/*
 * Plays the host's part inside the process: C++ handlers are registered under class path, name and
 * signature, and take the place of Java static methods. Callers use the same sequence as with JNI:
 * findStaticMethod(), newHostString() for text arguments, callStaticVoidMethod(), then
 * deleteLocalRef(). A call is checked, its string handles are turned back into text, and it is
 * recorded in calls_ before its handler runs; callsTo() reads that record. Skipped calls leave no
 * record.
 */
#include "engine/host/LocalHostBridge.h"

#include "engine/base/Log.h"
#include "engine/host/HostSignature.h"

namespace engine {

LocalHostBridge& LocalHostBridge::defaultBridge() {
    static LocalHostBridge bridge;
    return bridge;
}

// Only signatures that parse and return V are accepted, which is why callStaticVoidMethod() does
// not test the result type again. Registering the same three-part key twice replaces the earlier
// handler.
bool LocalHostBridge::setMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature, Handler handler) {
    std::optional<HostSignature> sig = HostSignature::parse(signature);
    if (!sig || sig->result() != "V") {
        log("host bridge: %s.%s: signature %s is not a void method's", classPath.c_str(),
            name.c_str(), signature.c_str());
        return false;
    }
    methods_[Key(classPath, name, signature)] = std::move(handler);
    return true;
}

bool LocalHostBridge::removeMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature) {
    return methods_.erase(Key(classPath, name, signature)) > 0;
}

bool LocalHostBridge::hasMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature) const {
    return methods_.count(Key(classPath, name, signature)) > 0;
}

void LocalHostBridge::removeAllMethods() {
    methods_.clear();
}

std::vector<LocalHostCall> LocalHostBridge::callsTo(const std::string& name) const {
    std::vector<LocalHostCall> out;
    for (const LocalHostCall& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

std::optional<HostMethod> LocalHostBridge::findStaticMethod(const std::string& classPath,
                                                            const std::string& name,
                                                            const std::string& signature) {
    if (!hasMethod(classPath, name, signature)) {
        log("host bridge: no static method %s.%s%s", classPath.c_str(), name.c_str(),
            signature.c_str());
        return std::nullopt;
    }
    // The result holds only the key, not the handler, so replacing a handler also affects methods
    // found earlier.
    return HostMethod(classPath, name, signature);
}

HostString LocalHostBridge::newHostString(const std::string& utf8) {
    // Handles count upwards and are not taken back on deletion, so a deleted handle stays unknown
    // instead of naming a newer string.
    std::uintptr_t handle = nextString_++;
    strings_[handle] = utf8;
    return HostString(handle);
}

void LocalHostBridge::deleteLocalRef(const HostString& s) {
    if (s.isNull()) return;
    if (strings_.erase(s.handle()) == 0)
        log("host bridge: deleteLocalRef of host string %zu, which is not live",
            static_cast<std::size_t>(s.handle()));
}

void LocalHostBridge::callStaticVoidMethod(const HostMethod& m,
                                           const std::vector<HostValue>& args) {
    const char* cls = m.classPath().c_str();
    const char* name = m.name().c_str();
    auto it = methods_.find(Key(m.classPath(), m.name(), m.signature()));
    // A HostMethod can outlive its registration, so the registry is searched again on each call.
    if (it == methods_.end()) {
        log("host bridge: %s.%s%s was removed after its lookup; call skipped", cls, name,
            m.signature().c_str());
        return;
    }
    std::optional<HostSignature> sig = HostSignature::parse(m.signature());
    std::string reason;
    if (!sig || !sig->accepts(args, &reason)) {
        log("host bridge: %s.%s%s %s; call skipped", cls, name, m.signature().c_str(),
            reason.c_str());
        return;
    }
    LocalHostCall call{m.classPath(), m.name(), m.signature(), {}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const HostValue& a = args[i];
        if (a.isInt()) {
            call.args.emplace_back(a.asInt());
            continue;
        }
        // The text is copied into the record, so the record stays readable after the caller
        // deletes the string.
        auto s = strings_.find(a.asString().handle());
        if (s == strings_.end()) {
            // A deleted or null string would be a dangling reference under JNI.
            log("host bridge: %s.%s argument %zu is a host string that is not live; call skipped",
                cls, name, i + 1);
            return;
        }
        call.args.emplace_back(s->second);
    }
    Handler handler = it->second;  // a copy: the handler may change the registry
    // Recorded first, so a handler that asks callsTo() sees its own call. The handler gets the
    // local call's arguments, because nested calls may reallocate calls_. An empty handler is
    // allowed: the call is then only recorded.
    calls_.push_back(call);
    if (handler) handler(call.args);
}

}  // namespace engine
