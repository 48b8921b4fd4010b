#pragma once
// The desktop player's host: everything the Android activity does for the library, without a
// JVM. It registers the host methods on the local bridge (playVideo, closeApp, sendAnalyticsMeg),
// turns mouse and keyboard into touches and remote keys, shows the stand-in for a host video and
// the close-app confirmation over the game, and answers the library through the same entry
// points the JVM would call. The window loop (main.cpp), the headless scripts and the tests all
// drive it through these calls, so they all behave alike.
//
// While a video stand-in shows, the game gets no input: Enter or a click skips the video, other
// keys are ignored. When it ends, video 20 (the launch video) is answered with nativeCallback,
// any other with nativeChangeScene then nativeSetTouch. While the close-app confirmation shows,
// Enter answers nativecloseApp and Back (Escape or Backspace) nativecancleCloseApp.

#include <SDL_keycode.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/EngineHost.h"

namespace engine {
class LocalHostBridge;
}
class PlayerOverlay;

class PlayerHost {
  public:
    struct Options {
        std::string assetDir;     // the asset pack
        std::string dataDir;      // writable: settings store, analytics log, screenshots
        double videoSeconds = 3;  // how long a video stand-in shows
        int width = 1024;         // surface size in pixels
        int height = 768;
        std::optional<std::uint64_t> seed;  // the random source's seed; none: the system's
    };

    // The length of a frame that the player feeds the engine.
    static constexpr double kFrame = 1.0 / 60;

    // Registers the host methods on the bridge (the process's local bridge by default).
    explicit PlayerHost(Options options, engine::LocalHostBridge* bridge = nullptr);
    // Removes the host methods again.
    ~PlayerHost();
    PlayerHost(const PlayerHost&) = delete;
    PlayerHost& operator=(const PlayerHost&) = delete;

    // Makes the backend factory for EngineHost: the given one wrapped so that the player's
    // overlays are drawn over every frame (into snapshots too).
    engine::EngineHost::BackendFactory wrapBackendFactory(engine::EngineHost::BackendFactory inner);
    // Starts the library as a host does: the seed, paths, then the renderer start. Installs the
    // wrapped factory around `inner` (the software surface when empty) first. The seed in use is
    // written to seed.txt in the data folder.
    void start(engine::EngineHost::BackendFactory inner = {});
    // The random source's seed in force (the one given, or the system's).
    std::uint64_t seed() const;

    // Opens a screen by name (PlayerScreens) from whatever shows: a host video on screen is
    // ended as the host ends it, a close confirmation is answered "stay", and a scene given but
    // not yet running gets one frame, so the route starts from a running scene as the menu's
    // do. False, logged, for an unknown name.
    bool openScreen(const std::string& name);

    // One frame of dt seconds: the engine steps (or renders by the real clock), the video
    // stand-in advances, and a frame is drawn even when no scene runs yet.
    void tick(double dt, bool realClock = false);

    // A key of the keyboard (SDL key code). True when it meant something to the player or the
    // game. F12 prints the scene description, F11 saves a screenshot in the data folder.
    bool keyPressed(SDL_Keycode key);
    // A remote key by script name (enter, back, menu, up, down, left, right, 0..9).
    bool pressRemoteKey(const std::string& name);
    // The mouse as one finger, in surface pixels (origin top left).
    void mouseDown(float x, float y);
    void mouseMove(float x, float y);
    void mouseUp(float x, float y);
    // The window lost or gained the input focus: background and foreground.
    void focusLost();
    void focusGained();

    // The scene description (JSON).
    std::string describe() const;
    // Saves the last frame as PNG; false when it cannot be written.
    bool screenshot(const std::string& path);
    // True until the engine has ended.
    bool isRunning() const;

    // The Android key code for a keyboard key, or -1 for keys that are not on the remote.
    static int androidKeyCode(SDL_Keycode key);

    // --- State, for the overlay and for tests ---
    bool isShowingVideo() const { return video_ >= 0; }
    // The video shown, or -1.
    int videoNumber() const { return video_; }
    // How far the video stand-in is, 0..1.
    double videoProgress() const;
    bool isAskingToClose() const { return askingToClose_; }
    bool isInBackground() const { return background_; }
    // Where sendAnalyticsMeg calls are appended, one JSON line each.
    std::string analyticsPath() const;
    const Options& options() const { return options_; }

  private:
    void playVideo(int number);
    void finishVideo();
    void closeApp();
    void analytics(const std::string& name, int kind);

    Options options_;
    engine::LocalHostBridge* bridge_;
    std::shared_ptr<PlayerOverlay> overlay_;
    int video_ = -1;
    double videoElapsed_ = 0;
    bool askingToClose_ = false;
    bool background_ = false;
    bool fingerDown_ = false;
    int screenshots_ = 0;
    bool analyticsFailed_ = false;
};
