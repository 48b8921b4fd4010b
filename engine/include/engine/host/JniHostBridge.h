#pragma once
// The host bridge over JNI, in force once JNI_OnLoad has handed in the Java VM.
//
// Every lookup asks the VM again (FindClass, GetStaticMethodID); a failed one clears the pending
// Java exception, so the game goes on as if the host had no such method. Host strings are made
// from UTF-8 converted to JNI's modified UTF-8. A thread that is not attached to the VM is
// attached on its first call. The header keeps jni.h out of its users: the VM is a void pointer.

#include "engine/host/HostBridge.h"

namespace engine {

class JniHostBridge : public HostBridge {
  public:
    // Hands in the JavaVM* (JNI_OnLoad does this); from then on HostBridge::shared() is this
    // bridge. Null takes the VM away again.
    static void install(void* javaVm);
    // True once a VM has been handed in.
    static bool isInstalled();
    // The one JNI bridge (usable only when installed).
    static JniHostBridge& instance();

    // The JNIEnv* of the calling thread, attaching the thread when needed; null without a VM or
    // when attaching fails (logged).
    void* env();

    std::optional<HostMethod> findStaticMethod(const std::string& classPath,
                                               const std::string& name,
                                               const std::string& signature) override;
    HostString newHostString(const std::string& utf8) override;
    void deleteLocalRef(const HostString& s) override;
    void callStaticVoidMethod(const HostMethod& m, const std::vector<HostValue>& args) override;

  private:
    void* vm_ = nullptr;
};

}  // namespace engine
