#pragma once
// The host bridge without a JVM: a registry of C++ handlers standing in for static host methods.
// The desktop player registers its host's methods here, and tests register, remove and inspect
// them (a test removes a method to play a host that lacks it). Every call is recorded.
//
// A handler may call back into the engine, and through it into this bridge again: the call is
// recorded before its handler runs, so calls() lists them in the order in which they were made.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/host/LocalHostCall.h"
#include "engine/host/LocalHostValue.h"

namespace engine {

class LocalHostBridge : public HostBridge {
  public:
    using Handler = std::function<void(const std::vector<LocalHostValue>&)>;

    // The process's local bridge, in force when no JVM and no other bridge is set.
    static LocalHostBridge& defaultBridge();

    // Registers (or replaces) a static method. False, logged, for a malformed signature or one
    // whose result is not void (the bridge only calls void methods).
    bool setMethod(const std::string& classPath, const std::string& name,
                   const std::string& signature, Handler handler);
    // Removes a method; false when none was registered under those names.
    bool removeMethod(const std::string& classPath, const std::string& name,
                      const std::string& signature);
    // True when the method is registered.
    bool hasMethod(const std::string& classPath, const std::string& name,
                   const std::string& signature) const;
    // Removes every method.
    void removeAllMethods();

    // Every call made so far (since clearCalls), oldest first.
    const std::vector<LocalHostCall>& calls() const { return calls_; }
    // The recorded calls of one method name, oldest first.
    std::vector<LocalHostCall> callsTo(const std::string& name) const;
    // Forgets the recorded calls.
    void clearCalls() { calls_.clear(); }
    // Number of host strings made and not yet deleted (a leak check for callers).
    std::size_t liveStringCount() const { return strings_.size(); }

    std::optional<HostMethod> findStaticMethod(const std::string& classPath,
                                               const std::string& name,
                                               const std::string& signature) override;
    HostString newHostString(const std::string& utf8) override;
    void deleteLocalRef(const HostString& s) override;
    void callStaticVoidMethod(const HostMethod& m, const std::vector<HostValue>& args) override;

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> methods_;
    std::vector<LocalHostCall> calls_;
    std::map<std::uintptr_t, std::string> strings_;
    std::uintptr_t nextString_ = 1;
};

}  // namespace engine
