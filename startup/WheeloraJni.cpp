// The library's load hook and the game's native entry points on com.zennabit.wheelora.Wheelora:
// thin exports over the shell's C++ functions, which the desktop player and the tests call
// directly. The renderer-start entry is exported with the engine's renderer class
// (engine/src/host/EngineRendererJni.cpp) and reaches the game through the hook that
// registerRendererStart installs.

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/host/JniHostBridge.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"

namespace {

// Loading the library is enough to give the engine the game's renderer start, also for hosts
// that link it without a JVM.
const bool kRendererStartRegistered = (registerRendererStart(), true);

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    (void)kRendererStartRegistered;
    engine::JniHostBridge::install(vm);
    registerRendererStart();
    engine::log("JNI_OnLoad: the Java VM is handed to the host bridge");
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_zennabit_wheelora_Wheelora_nativeCallback(JNIEnv*, jobject) {
    wheeloraNativeCallback();
}

JNIEXPORT void JNICALL Java_com_zennabit_wheelora_Wheelora_nativecloseApp(JNIEnv*, jobject) {
    wheeloraNativecloseApp();
}

JNIEXPORT void JNICALL Java_com_zennabit_wheelora_Wheelora_nativecancleCloseApp(JNIEnv*, jobject) {
    wheeloraNativecancleCloseApp();
}

JNIEXPORT void JNICALL Java_com_zennabit_wheelora_Wheelora_nativeSetTouch(JNIEnv*, jobject) {
    wheeloraNativeSetTouch();
}

JNIEXPORT void JNICALL Java_com_zennabit_wheelora_Wheelora_nativeChangeScene(JNIEnv*, jobject) {
    wheeloraNativeChangeScene();
}

}  // extern "C"
