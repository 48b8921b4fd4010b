#pragma once
// The C++ host API: what a host does to the engine. The JNI exports of the renderer class, the
// desktop player and the tests all drive the engine through these calls, so every host starts
// and runs the game the same way.
//
// Life of a host: setPaths, then init (the renderer start: it makes the drawing surface and calls
// the game's renderer-start hook), then frames (render or step), input, pause and resume. A
// second init is the re-created drawing context: the surface is made anew and the hook decides
// what else to rebuild. Calls that need a started engine do nothing before init, and log why.
// Everything runs on the game thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderBackend;

class EngineHost {
  public:
    // The game's renderer start: called by init with the surface size in pixels.
    using RendererStartHook = std::function<void(int width, int height)>;
    // Makes the drawing surface for init (width and height in pixels); null draws nothing.
    using BackendFactory = std::function<std::unique_ptr<RenderBackend>(int width, int height)>;

    // Registers the game's renderer start (a later call replaces it; an empty one removes it).
    static void setRendererStartHook(RendererStartHook hook);
    // True when a renderer-start hook is registered.
    static bool hasRendererStartHook();
    // Chooses how init makes the drawing surface (an empty one restores the default). The
    // desktop player gives its window here.
    static void setBackendFactory(BackendFactory factory);
    // The default factory: with an EGL context current on the calling thread (an Android host's
    // renderer thread), a GlesBackend drawing into its surface; with none (the JVM, headless
    // runs), or when that context cannot draw (logged), an offscreen software surface.
    static BackendFactory defaultBackendFactory();
    // An offscreen software surface of the given size (SdlBackend), whatever is current.
    static BackendFactory softwareBackendFactory();

    // Sets the asset root and the writable folder. A folder that does not exist is logged (and
    // set anyway: assets then read as missing, and the settings store is not written).
    static void setPaths(const std::string& assetRoot, const std::string& writableDir);
    // The renderer start: makes the drawing surface of width x height pixels, gives it to the
    // director, then calls the renderer-start hook. A size that is not positive is logged and
    // ignored.
    static void init(int width, int height);
    // True once init has run.
    static bool isInitialized();

    // One frame timed by the real clock (the time since the previous render, at most 1 s).
    static void render();
    // One frame with dt in seconds: negative or NaN counts as 0, more than kMaxStep as kMaxStep;
    // both are logged.
    static void step(double seconds);
    // The longest dt a frame gets.
    static constexpr double kMaxStep = 1.0;

    // Touches in surface pixels, origin top left. Unknown ids, moves without a begin, and id and
    // coordinate lists of different lengths are logged; the valid part is delivered.
    static void touchesBegin(int id, float x, float y);
    static void touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                            const std::vector<float>& ys);
    static void touchesEnd(int id, float x, float y);
    static void touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                              const std::vector<float>& ys);
    // One key press, Android key code. True for a key of the remote map (delivered or not),
    // false for any other code (logged).
    static bool keyDown(int code);

    // The host entered the background / is about to enter the foreground: the application's
    // lifecycle hooks. Logged and ignored when no application exists yet.
    static void onPause();
    static void onResume();
    // True from init until the director has ended.
    static bool isRunning();

    // Seeds the app's random source (Random), so a run of the game can be replayed exactly.
    static void seedRandom(std::uint64_t seed);
    // The seed in force: the one set last, or the one drawn from the system at first use.
    static std::uint64_t randomSeed();

    // The running scene as JSON: time, policy, frame size and the node tree (SceneDescription).
    static std::string describeScene();
    // The sound log since the last call, JSON lines.
    static std::string takeSoundLog();
    // The log lines since the last call, each ending in a newline.
    static std::string takeLog();
    // Saves the last drawn frame as PNG. False, logged, when there is no surface yet or the file
    // cannot be written.
    static bool snapshot(const std::string& pngPath);
    // The drawing surface made by the last init, or null.
    static RenderBackend* backend();

    // Back to the state before init: the director reset, the surface dropped, the render clock
    // forgotten. The hook and the backend factory stay (tests).
    static void reset();
};

}  // namespace engine
