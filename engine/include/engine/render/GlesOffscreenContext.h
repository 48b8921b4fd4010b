#pragma once
// An OpenGL ES 2 context of its own with a w x h pbuffer surface, for hosts that have no window:
// the player's headless runs, tests and benchmarks. It stands in for the context an Android
// host's GL surface view makes current on its renderer thread. EGL stays inside the source file.
//
// The display is Mesa's surfaceless platform when EGL offers it (no X server, no device needed:
// the software rasteriser), else the default display.

#include <memory>

namespace engine {

class GlesOffscreenContext {
  public:
    // A new context and surface of w x h pixels, made current on the calling thread.
    // Returns null (logged with EGL's reason) when EGL has no display, config or context.
    static std::unique_ptr<GlesOffscreenContext> create(int w, int h);
    // Releases the context from the thread if it is current there, then destroys it and its
    // surface (a backend still drawing into it finds no current context from then on).
    ~GlesOffscreenContext();
    GlesOffscreenContext(const GlesOffscreenContext&) = delete;
    GlesOffscreenContext& operator=(const GlesOffscreenContext&) = delete;

    // Makes the context current on the calling thread; false (logged) when EGL refuses.
    bool makeCurrent();
    // Leaves the calling thread with no current context.
    static void releaseCurrent();
    // The size of the surface in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GlesOffscreenContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
