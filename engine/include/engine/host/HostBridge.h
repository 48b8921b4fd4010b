#pragma once
// The host-call bridge: looks up a static method of a host class by class path, name and JNI
// signature, and calls it. The game uses it for every call into the host activity.
//
// A lookup is never cached: each call site looks the method up again, so a host that gains or
// loses a method is seen at once. Everything runs on the game thread.

#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostMethod.h"
#include "engine/host/HostString.h"
#include "engine/host/HostValue.h"

namespace engine {

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // The bridge in force: the one set by setShared, else the platform's (the JNI bridge once
    // JNI_OnLoad handed in a Java VM), else the process's local bridge
    // (LocalHostBridge::defaultBridge()).
    static HostBridge& shared();
    // Puts a bridge in force (tests, hosts); null restores the default. The bridge is not owned.
    static void setShared(HostBridge* bridge);
    // The platform's own bridge, in force when setShared has put none; null takes it away. The
    // platform registers it (so builds without JNI link no JNI code). Not owned.
    static void setPlatform(HostBridge* bridge);

    // Looks up a static method. Empty when the class or the method is missing (logged).
    virtual std::optional<HostMethod> findStaticMethod(const std::string& classPath,
                                                       const std::string& name,
                                                       const std::string& signature) = 0;
    // Makes a host string from UTF-8 text (JNI gets it as modified UTF-8).
    // The null string when the host cannot make it (logged); free it with deleteLocalRef.
    virtual HostString newHostString(const std::string& utf8) = 0;
    // Frees a host string; the handle is invalid afterwards. The null string is ignored.
    virtual void deleteLocalRef(const HostString& s) = 0;
    // Calls a found static void method with arguments that match its signature.
    // Arguments that do not match, or a host method that fails, are logged and the call returns.
    virtual void callStaticVoidMethod(const HostMethod& m, const std::vector<HostValue>& args) = 0;
};

}  // namespace engine
