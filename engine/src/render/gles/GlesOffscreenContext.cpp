/*
 * Gives the calling thread an OpenGL ES 2 context that draws into a pbuffer of a given size, so no
 * window is needed. Creation runs display, config, context, surface, then makes the context
 * current, so GlesBackend::createForCurrentContext can follow directly on the same thread. Each
 * handle is stored in the object as soon as it exists. A later failure returns null, and the
 * destructor frees what was made up to then.
 */
#include "engine/render/GlesOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Matches whole words in the space-separated list: a bare strstr would also accept a name that is
// only the start of a longer one, where p[n] is '_' rather than a space or the end. A null list,
// as EGL gives without client extension support, counts as not having it.
bool hasClientExtension(const char* name) {
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!all) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The surfaceless display where Mesa offers it, else the default one; initialised.
EGLDisplay openDisplay() {
    EGLDisplay d = EGL_NO_DISPLAY;
    if (hasClientExtension("EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    // Also reached when the extension is listed but its entry point or display cannot be had.
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return d;
}

}  // namespace

std::unique_ptr<GlesOffscreenContext> GlesOffscreenContext::create(int w, int h) {
    if (w <= 0 || h <= 0) {
        log("GlesOffscreenContext: size %d x %d is not positive", w, h);
        return nullptr;
    }
    std::unique_ptr<GlesOffscreenContext> c(new GlesOffscreenContext());
    c->width_ = w;
    c->height_ = h;
    EGLDisplay d = openDisplay();
    if (d == EGL_NO_DISPLAY) {
        log("GlesOffscreenContext: no EGL display (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    c->display_ = d;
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
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is tested too.
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) {
        log("GlesOffscreenContext: no RGBA8888 pbuffer config for OpenGL ES 2 (EGL error 0x%x)",
            eglGetError());
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads; a thread left on desktop
    // OpenGL would otherwise get the wrong kind of context.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        log("GlesOffscreenContext: no OpenGL ES 2 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    c->context_ = context;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(d, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) {
        log("GlesOffscreenContext: no %d x %d pbuffer (EGL error 0x%x)", w, h, eglGetError());
        return nullptr;
    }
    c->surface_ = surface;
    if (!c->makeCurrent()) return nullptr;
    return c;
}

GlesOffscreenContext::~GlesOffscreenContext() {
    if (!display_) return;
    // EGL puts off destroying a context or surface that is still current, so ours is unbound
    // first. Another context current here keeps its binding.
    if (context_ && eglGetCurrentContext() == static_cast<EGLContext>(context_))
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display_, static_cast<EGLContext>(context_));
    // The display stays initialised: other contexts of the process may live on it, and EGL
    // hands every caller the same one.
}

// The binding holds for the calling thread only, and EGL refuses a context that is current on
// another thread.
bool GlesOffscreenContext::makeCurrent() {
    if (eglMakeCurrent(display_, static_cast<EGLSurface>(surface_),
                       static_cast<EGLSurface>(surface_), static_cast<EGLContext>(context_)))
        return true;
    log("GlesOffscreenContext: cannot make the context current (EGL error 0x%x)", eglGetError());
    return false;
}

// Unbinds whatever context the calling thread has, whoever made it; nothing is destroyed, and
// makeCurrent can bind this one again.
void GlesOffscreenContext::releaseCurrent() {
    EGLDisplay d = eglGetCurrentDisplay();
    if (d != EGL_NO_DISPLAY) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace engine
