/*
 * Calls static void Java methods from C++ through JNI. A lookup turns a class, name and signature
 * into a HostMethod that holds a global class reference; a later call checks its arguments against
 * that signature, packs them and invokes the method. Each step works through the calling thread's
 * own environment, so the VM has to be installed first; without it lookups come back empty and
 * calls are skipped. Java exceptions from lookups, string creation and calls are cleared, not left
 * pending.
 */
#include "engine/host/JniHostBridge.h"

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/host/HostSignature.h"
#include "engine/host/ModifiedUtf8.h"

namespace engine {
namespace {

// What a found method keeps: a global reference to its class (a local one would die with the
// native frame of the lookup) and the method id.
struct JniMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

JavaVM*& installedVm() {
    static JavaVM* vm = nullptr;
    return vm;
}

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

// Null uninstalls. The VM pointer is kept twice and both copies must change together: env() reads
// vm_, while isInstalled() reads the static one.
void JniHostBridge::install(void* javaVm) {
    installedVm() = static_cast<JavaVM*>(javaVm);
    instance().vm_ = javaVm;
    HostBridge::setPlatform(javaVm ? &instance() : nullptr);
}

bool JniHostBridge::isInstalled() {
    return installedVm() != nullptr;
}

JniHostBridge& JniHostBridge::instance() {
    static JniHostBridge bridge;
    return bridge;
}

void* JniHostBridge::env() {
    auto* vm = static_cast<JavaVM*>(vm_);
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each use and must not be cached across
    // threads.
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        // A thread the VM did not start: attach it, and leave it attached for later calls.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            log("host bridge: cannot attach this thread to the Java VM");
            return nullptr;
        }
    } else if (rc != JNI_OK) {
        log("host bridge: the Java VM gives no JNI environment (error %d)", static_cast<int>(rc));
        return nullptr;
    }
    return env;
}

std::optional<HostMethod> JniHostBridge::findStaticMethod(const std::string& classPath,
                                                          const std::string& name,
                                                          const std::string& signature) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e) return std::nullopt;
    jclass local = e->FindClass(ModifiedUtf8::fromUtf8(classPath).c_str());
    if (!local) {
        // A failed lookup leaves an exception pending, and most JNI calls are not allowed until it
        // is cleared.
        clearException(e);
        log("host bridge: no host class %s", classPath.c_str());
        return std::nullopt;
    }
    jmethodID id = e->GetStaticMethodID(local, ModifiedUtf8::fromUtf8(name).c_str(),
                                        ModifiedUtf8::fromUtf8(signature).c_str());
    if (!id) {
        clearException(e);
        e->DeleteLocalRef(local);
        log("host bridge: no static method %s.%s%s", classPath.c_str(), name.c_str(),
            signature.c_str());
        return std::nullopt;
    }
    // The global reference also keeps the class from being unloaded, which would invalidate the
    // method id.
    auto* m = new JniMethod{static_cast<jclass>(e->NewGlobalRef(local)), id};
    e->DeleteLocalRef(local);
    // Runs when the last owner lets go, on whatever thread that is; env() attaches it if needed.
    // Once the VM is uninstalled only the struct is freed.
    std::shared_ptr<void> native(m, [](void* p) {
        auto* jm = static_cast<JniMethod*>(p);
        if (jm->cls && JniHostBridge::isInstalled()) {
            if (auto* env = static_cast<JNIEnv*>(JniHostBridge::instance().env()))
                env->DeleteGlobalRef(jm->cls);
        }
        delete jm;
    });
    return HostMethod(classPath, name, signature, std::move(native));
}

HostString JniHostBridge::newHostString(const std::string& utf8) {
    auto* e = static_cast<JNIEnv*>(env());
    if (!e) return HostString();
    bool valid = true;
    std::string modified = ModifiedUtf8::fromUtf8(utf8, &valid);
    if (!valid) log("host bridge: ill-formed UTF-8 in a host string; bad bytes replaced");
    // NewStringUTF expects modified UTF-8, where U+0000 takes two bytes and characters beyond
    // U+FFFF are surrogate pairs, so plain UTF-8 cannot be passed directly.
    jstring s = e->NewStringUTF(modified.c_str());
    if (!s) {
        clearException(e);
        log("host bridge: the Java VM could not make a string of %zu bytes", utf8.size());
        return HostString();
    }
    // The handle is a local reference: valid on this thread only, until deleteLocalRef or the
    // return to Java. On a thread attached by env() no such return comes, so strings pile up
    // unless deleted.
    return HostString(reinterpret_cast<std::uintptr_t>(s));
}

void JniHostBridge::deleteLocalRef(const HostString& s) {
    if (s.isNull()) return;
    auto* e = static_cast<JNIEnv*>(env());
    if (!e) return;
    e->DeleteLocalRef(reinterpret_cast<jobject>(s.handle()));
}

void JniHostBridge::callStaticVoidMethod(const HostMethod& m, const std::vector<HostValue>& args) {
    auto* jm = static_cast<JniMethod*>(m.native());
    auto* e = static_cast<JNIEnv*>(env());
    if (!jm || !e) {
        log("host bridge: %s.%s is not a method found through JNI; call skipped",
            m.classPath().c_str(), m.name().c_str());
        return;
    }
    std::optional<HostSignature> sig = HostSignature::parse(m.signature());
    std::string reason;
    // JNI does not check jvalues against the signature, and the loop below indexes parameters by
    // argument position, so a mismatch has to stop here. An empty reason means the signature did
    // not parse or does not return void.
    if (!sig || sig->result() != "V" || !sig->accepts(args, &reason)) {
        log("host bridge: %s.%s%s %s; call skipped", m.classPath().c_str(), m.name().c_str(),
            m.signature().c_str(), reason.empty() ? "is not a void method" : reason.c_str());
        return;
    }
    // For (IZ)V with 5 and 2, the first slot gets i = 5 and the second z = JNI_TRUE.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& p = sig->parameters()[i];
        if (args[i].isString()) {
            values[i].l = reinterpret_cast<jobject>(args[i].asString().handle());
        } else if (p == "Z") {
            values[i].z = args[i].asInt() != 0 ? JNI_TRUE : JNI_FALSE;
        } else if (p == "B") {
            values[i].b = static_cast<jbyte>(args[i].asInt());
        } else if (p == "C") {
            values[i].c = static_cast<jchar>(args[i].asInt());
        } else if (p == "S") {
            values[i].s = static_cast<jshort>(args[i].asInt());
        } else {
            // Whatever is left goes out as a jint; a wider type such as J would need its own
            // branch and union member.
            values[i].i = args[i].asInt();
        }
    }
    e->CallStaticVoidMethodA(jm->cls, jm->id, values.empty() ? nullptr : values.data());
    if (clearException(e))
        log("host bridge: %s.%s threw; the exception was cleared", m.classPath().c_str(),
            m.name().c_str());
}

}  // namespace engine
