// The test host's GL context (com.zennabit.hosttest.GlContext): an EGL pbuffer context with OpenGL
// ES 2, made current on the calling thread, as an Android host's surface view does before it
// starts the renderer. The test host's own code: it uses EGL directly, not the library.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <cstring>

namespace {

// One context at a time, shared by the functions below. The display is opened once and kept, while
// the context and surface are replaced on each makeCurrent.
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;

EGLDisplay openDisplay() {
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay d = EGL_NO_DISPLAY;
    // Querying without a display lists the client extensions and gives null where EGL does not
    // support that. The surfaceless platform needs no window system, so it is tried before the
    // default display.
    if (ext && std::strstr(ext, "EGL_MESA_platform_surfaceless")) {
        auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get) d = get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return d;
}

// Unbinds first, because EGL puts off destroying a context or surface that is still current.
// Resetting the handles lets a second call find nothing left to destroy.
void destroyContext() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    surface = EGL_NO_SURFACE;
    context = EGL_NO_CONTEXT;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_zennabit_hosttest_GlContext_makeCurrent(JNIEnv*, jclass, jint w,
                                                                            jint h) {
    // Any earlier context goes first, so a call with a new size starts afresh; before the display
    // is opened this does nothing.
    destroyContext();
    if (display == EGL_NO_DISPLAY) display = openDisplay();
    if (display == EGL_NO_DISPLAY) return JNI_FALSE;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no matching config, hence the test of count as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) return JNI_FALSE;
    // eglCreateContext makes a context for the API bound on this thread, so the binding comes
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    // Both handles are already in the shared variables, so destroyContext frees whichever of the
    // two was made.
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE ||
        !eglMakeCurrent(display, surface, surface, context)) {
        destroyContext();
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_zennabit_hosttest_GlContext_destroy(JNIEnv*, jclass) {
    destroyContext();
}

}  // extern "C"
