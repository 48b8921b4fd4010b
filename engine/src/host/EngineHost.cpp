#include "engine/host/EngineHost.h"

#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/KeyMessage.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/View.h"
#include "engine/host/Application.h"
#include "engine/host/SceneDescription.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using RealClock = std::chrono::steady_clock;

// Declared early because HostState names it as the default factory; the body is at the end of the
// file.
std::unique_ptr<RenderBackend> defaultBackend(int width, int height);

struct HostState {
    EngineHost::RendererStartHook hook;
    EngineHost::BackendFactory factory = defaultBackend;
    std::unique_ptr<RenderBackend> backend;
    bool initialized = false;
    // Time of the previous render(); empty means that the next frame has no predecessor and gets a
    // step of 0.
    std::optional<RealClock::time_point> lastRender;
};

HostState& state() {
    static HostState s;
    return s;
}

// True after init; otherwise logs that the call came too early.
bool started(const char* what) {
    if (state().initialized) return true;
    log("EngineHost: %s before init; ignored", what);
    return false;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void EngineHost::setRendererStartHook(RendererStartHook hook) {
    // Only init() calls the hook, so one set after init() waits for the next init().
    state().hook = std::move(hook);
}

EngineHost::BackendFactory EngineHost::softwareBackendFactory() {
    return [](int width, int height) -> std::unique_ptr<RenderBackend> {
        return SdlBackend::createOffscreen(width, height);
    };
}

EngineHost::BackendFactory EngineHost::defaultBackendFactory() {
    return defaultBackend;
}

bool EngineHost::hasRendererStartHook() {
    return static_cast<bool>(state().hook);
}

void EngineHost::setBackendFactory(BackendFactory factory) {
    // An empty factory restores the default one, so a caller can undo its own choice by passing
    // nothing.
    state().factory = factory ? std::move(factory) : BackendFactory(defaultBackend);
}

// A missing folder is only logged: both paths are set regardless.
void EngineHost::setPaths(const std::string& assetRoot, const std::string& writableDir) {
    if (!isFolder(assetRoot))
        log("EngineHost: the asset folder %s does not exist", assetRoot.c_str());
    if (!isFolder(writableDir))
        log("EngineHost: the writable folder %s does not exist", writableDir.c_str());
    FileUtils::shared().setAssetRoot(assetRoot);
    FileUtils::shared().setWritablePath(writableDir);
}

void EngineHost::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("EngineHost: init with a surface of %d x %d pixels; ignored", width, height);
        return;
    }
#if defined(__GLIBC__)
    // Pictures are large, short-lived buffers (a decoded file, a texture's pixels once the SDL
    // texture has them). A fixed threshold keeps every buffer of 1 MiB and more in its own
    // mapping, returned to the system when freed; glibc's sliding threshold would otherwise
    // rise to the largest picture freed and keep the freed memory resident.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Fixing that threshold also fixes the trim threshold at its 128 KiB default: a frame's
    // temporaries (SDL's scratch surfaces, a scene's small buffers) would be handed back to the
    // system at the end of each frame and faulted in again in the next. 8 MiB of free heap top
    // is kept instead.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
    HostState& s = state();
    // A new surface each time: a second init means the old drawing context is gone. The old
    // surface goes first, before anything is made in the new context, so nothing it still frees
    // can meet the new surface's objects.
    Director::shared().setRenderBackend(nullptr);
    s.backend.reset();
    std::unique_ptr<RenderBackend> surface = s.factory ? s.factory(width, height) : nullptr;
    if (!surface)
        log("EngineHost: no drawing surface of %d x %d; frames are not drawn", width, height);
    Director::shared().setRenderBackend(surface.get());
    s.backend = std::move(surface);
    s.initialized = true;
    s.lastRender.reset();
    if (s.hook)
        s.hook(width, height);
    else
        log("EngineHost: no renderer-start hook is registered; nothing is launched");
}

bool EngineHost::isInitialized() {
    return state().initialized;
}

void EngineHost::render() {
    if (!started("render")) return;
    HostState& s = state();
    RealClock::time_point now = RealClock::now();
    // Measured on the steady clock, which does not jump when the system time is changed.
    double dt = s.lastRender ? std::chrono::duration<double>(now - *s.lastRender).count() : 0;
    s.lastRender = now;
    // A long gap (the app was in the background, a debugger stopped it) is one capped frame.
    Director::shared().mainLoop(static_cast<float>(std::min(dt, kMaxStep)));
}

// Advances by a given time instead of the measured one, and leaves lastRender alone, so the next
// render() still measures from the previous render().
void EngineHost::step(double seconds) {
    if (!started("step")) return;
    double dt = seconds;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught
    // together with negative values.
    if (!(dt >= 0)) {
        log("EngineHost: step of %g s counts as 0", seconds);
        dt = 0;
    } else if (dt > kMaxStep) {
        log("EngineHost: step of %g s clamped to %g s", seconds, kMaxStep);
        dt = kMaxStep;
    }
    Director::shared().mainLoop(static_cast<float>(dt));
}

void EngineHost::touchesBegin(int id, float x, float y) {
    if (!started("touchesBegin")) return;
    Director::shared().getTouchDispatcher()->touchesBegan(id, x, y);
}

void EngineHost::touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                             const std::vector<float>& ys) {
    if (!started("touchesMove")) return;
    // The last argument is the name under which the dispatcher passes the arrays on for conversion
    // to design points.
    Director::shared().getTouchDispatcher()->touchesMoved(ids, xs, ys, "touchesMove");
}

void EngineHost::touchesEnd(int id, float x, float y) {
    if (!started("touchesEnd")) return;
    Director::shared().getTouchDispatcher()->touchesEnded(id, x, y);
}

void EngineHost::touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                               const std::vector<float>& ys) {
    if (!started("touchesCancel")) return;
    Director::shared().getTouchDispatcher()->touchesCancelled(ids, xs, ys, "touchesCancel");
}

bool EngineHost::keyDown(int code) {
    // Returns whether the code maps to a key message, not whether a handler used it: an unmapped
    // code gives false, a mapped one true even before init().
    const std::optional<KeyMessage> message = keyMessageForHostCode(code);
    if (!message) {
        log("EngineHost: key code %d is not a remote key", code);
        return false;
    }
    // The answer depends on the map alone; before init the key reaches nobody.
    if (!started("keyDown")) return true;
    Director::shared().getKeypadDispatcher()->dispatchKey(*message);
    return true;
}

// Needs an Application object but not init(), unlike the frame and input calls.
void EngineHost::onPause() {
    if (Application* app = Application::shared())
        app->applicationDidEnterBackground();
    else
        log("EngineHost: onPause with no application; ignored");
}

void EngineHost::onResume() {
    if (Application* app = Application::shared())
        app->applicationWillEnterForeground();
    else
        log("EngineHost: onResume with no application; ignored");
    // Runs even when there is no application, so the first render() after a resume always steps by
    // 0.
    state().lastRender.reset();  // the time in the background is not a frame
}

void EngineHost::seedRandom(std::uint64_t seed) {
    Random::seed(seed);
}

std::uint64_t EngineHost::randomSeed() {
    return Random::currentSeed();
}

bool EngineHost::isRunning() {
    // The flag is tested first, so before init() the Director is not asked at all.
    return state().initialized && Director::shared().isRunning();
}

std::string EngineHost::describeScene() {
    const View& view = View::shared();
    // Any policy other than ExactFit is reported as noBorder, matching how View treats them when
    // it scales.
    const char* policy = view.getPolicy() == ResolutionPolicy::ExactFit ? "exactFit" : "noBorder";
    return SceneDescription::describe(Director::shared().getRunningScene(), Clock::now(), policy,
                                      view.getFrameSize().width, view.getFrameSize().height);
}

std::string EngineHost::takeSoundLog() {
    return SoundLog::takeJsonLines();
}

// Joins the lines with a newline after each one, the last included; no lines give an empty string.
std::string EngineHost::takeLog() {
    std::string out;
    for (const std::string& line : Log::take()) {
        out += line;
        out += '\n';
    }
    return out;
}

bool EngineHost::snapshot(const std::string& pngPath) {
    RenderBackend* b = state().backend.get();
    if (!b) {
        log("EngineHost: no drawing surface to save as %s", pngPath.c_str());
        return false;
    }
    return b->saveSnapshot(pngPath);
}

// The host state keeps ownership: the pointer dangles after reset() or the next successful init()
// call, so fetch it again rather than storing it.
RenderBackend* EngineHost::backend() {
    return state().backend.get();
}

// Order matters: the Director is reset while the surface still exists, then detached from it, and
// only then is the surface destroyed. The hook and the factory survive, so a later init() uses
// them again.
void EngineHost::reset() {
    HostState& s = state();
    Director::shared().reset();
    Director::shared().setRenderBackend(nullptr);
    s.backend.reset();
    s.initialized = false;
    s.lastRender.reset();
}

namespace {

std::unique_ptr<RenderBackend> defaultBackend(int width, int height) {
    // An Android host's renderer thread has its GL surface's context current here; the JVM test
    // host and headless runs have none.
    if (GlesBackend::hasCurrentContext()) {
        if (std::unique_ptr<GlesBackend> gles = GlesBackend::createForCurrentContext(width, height))
            return gles;
        log("EngineHost: the current GL context cannot draw; using a software surface");
    }
    return SdlBackend::createOffscreen(width, height);
}

}  // namespace

}  // namespace engine
