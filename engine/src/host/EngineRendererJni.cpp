// The natives of the engine's host-side renderer class, com.zennabit.engine.EngineRenderer: thin
// adapters that turn JNI values into C++ ones and call EngineHost.

#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/EngineHost.h"
#include "engine/host/ModifiedUtf8.h"

namespace {

using engine::EngineHost;

// JNI hands out modified UTF-8, which writes U+0000 as two bytes and characters above U+FFFF as
// two three-byte surrogates, so the text is converted before the engine sees it. A null string
// becomes an empty one.
std::string toUtf8(JNIEnv* env, jstring s) {
    if (!s) return "";
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        // A null result comes with a pending Java exception; it must be cleared, as most JNI calls
        // are not allowed while one is pending.
        env->ExceptionClear();
        return "";
    }
    // Converted into a string of our own first, because the characters are invalid once released.
    std::string out = engine::ModifiedUtf8::toUtf8(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The reverse of toUtf8(): NewStringUTF expects modified UTF-8, and plain UTF-8 with four-byte
// characters would break it. On failure the exception is cleared and Java receives null, so
// callers there must allow for that.
jstring toJava(JNIEnv* env, const std::string& utf8) {
    jstring s = env->NewStringUTF(engine::ModifiedUtf8::fromUtf8(utf8).c_str());
    if (!s) env->ExceptionClear();
    return s;
}

// Copies the array into a vector, so there are no pinned elements to release afterwards. A null
// array and an empty one both give an empty vector.
std::vector<int> ints(JNIEnv* env, jintArray a) {
    if (!a) return {};
    std::vector<int> out(static_cast<std::size_t>(env->GetArrayLength(a)));
    if (!out.empty()) env->GetIntArrayRegion(a, 0, static_cast<jsize>(out.size()), out.data());
    return out;
}

// Same rules as ints(), for the coordinate arrays.
std::vector<float> floats(JNIEnv* env, jfloatArray a) {
    if (!a) return {};
    std::vector<float> out(static_cast<std::size_t>(env->GetArrayLength(a)));
    if (!out.empty()) env->GetFloatArrayRegion(a, 0, static_cast<jsize>(out.size()), out.data());
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                              jstring assetRoot,
                                                                              jstring writable) {
    // Both strings are copied out before the call, so no JNI reference is kept by the engine.
    EngineHost::setPaths(toUtf8(env, assetRoot), toUtf8(env, writable));
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w,
                                                                          jint h) {
    EngineHost::init(w, h);
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    EngineHost::render();
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeStep(JNIEnv*, jclass,
                                                                          jfloat seconds) {
    // The jfloat widens to double without loss; negative, NaN and overlong steps are handled in
    // EngineHost::step().
    EngineHost::step(seconds);
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                  jint id, jfloat x,
                                                                                  jfloat y) {
    EngineHost::touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTouchesMove(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // The three arrays are parallel, one entry per finger, and each is copied at its own length;
    // no length is compared here.
    EngineHost::touchesMove(ints(env, ids), floats(env, xs), floats(env, ys));
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
    EngineHost::touchesEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTouchesCancel(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // Takes arrays like a move, since one cancel can cover several fingers, whereas begin and end
    // carry a single finger.
    EngineHost::touchesCancel(ints(env, ids), floats(env, xs), floats(env, ys));
}

JNIEXPORT jboolean JNICALL Java_com_zennabit_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                 jint code) {
    // Mapped explicitly to the JNI constants; true means the code is a known key, so Java can
    // leave other keys to the system.
    return EngineHost::keyDown(code) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    EngineHost::onPause();
}

JNIEXPORT void JNICALL Java_com_zennabit_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    // Besides telling the application, this restarts frame timing, so it should be called before
    // rendering resumes.
    EngineHost::onResume();
}

JNIEXPORT jboolean JNICALL Java_com_zennabit_engine_EngineRenderer_nativeIsRunning(JNIEnv*,
                                                                                   jclass) {
    return EngineHost::isRunning() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_zennabit_engine_EngineRenderer_nativeDescribeScene(JNIEnv* env,
                                                                                      jclass) {
    // The result is a local reference, which the JVM frees once the native call has returned to
    // Java.
    return toJava(env, EngineHost::describeScene());
}

JNIEXPORT jstring JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTakeSoundLog(JNIEnv* env,
                                                                                     jclass) {
    return toJava(env, EngineHost::takeSoundLog());
}

JNIEXPORT jstring JNICALL Java_com_zennabit_engine_EngineRenderer_nativeTakeLog(JNIEnv* env,
                                                                                jclass) {
    return toJava(env, EngineHost::takeLog());
}

JNIEXPORT jboolean JNICALL Java_com_zennabit_engine_EngineRenderer_nativeSnapshot(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring path) {
    // False covers both a missing drawing surface and a save that the backend reports as failed.
    return EngineHost::snapshot(toUtf8(env, path)) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
