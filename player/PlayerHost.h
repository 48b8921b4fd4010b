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
// Enter or a click on its Leave button answers nativecloseApp, Back (Escape or Backspace) or a
// click on Stay nativecancleCloseApp.
//
// Everything the player hands the library goes through one place, which also records it with
// its frame number (PlayerRecorder) when the run is recorded; a replay (PlayerReplay) hands the
// recorded events back through the same place, while the host's own answers (the end of a video
// stand-in) and the user's game input are held back, so only the recording drives the game.
//
// Tester's keys: F1 shows or hides the hit boxes, F5 pauses or resumes the clock, F6 runs one
// frame while paused, F7 changes the speed (PlayerClock), F11 saves a screenshot, F12 saves the
// scene description.

#include <SDL_keycode.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "PlayerClock.h"
#include "engine/base/Vec2.h"
#include "engine/host/EngineHost.h"

namespace engine {
class LocalHostBridge;
}
class PlayerOverlay;
class PlayerRecorder;
struct PlayerEvent;

class PlayerHost {
  public:
    struct Options {
        std::string assetDir;     // the asset pack
        std::string dataDir;      // writable: settings store, analytics log, screenshots
        double videoSeconds = 3;  // how long a video stand-in shows
        int width = 1024;         // surface size in pixels
        int height = 768;
        std::optional<std::uint64_t> seed;  // the random source's seed; none: the system's
        std::string recordPath;  // where the run is recorded (run.jsonl); empty: not recorded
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

    // One frame of dt seconds (kFrame in every run the player makes, so a run replays): the
    // engine steps, the video stand-in advances, a recorded run gets its check every
    // PlayerRecorder::kCheckEvery frames, and a frame is drawn even when no scene runs yet.
    void tick(double dt);

    // A key of the keyboard (SDL key code). True when it meant something to the player or the
    // game. F12 saves the scene description (indented JSON), F11 a screenshot, in the data folder,
    // and print the file's path.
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
    // The digest of the scene description that a recording's checks compare.
    std::string digest() const;
    // The running scene's class, or "" before the first scene.
    std::string runningSceneName() const;
    // Saves the last frame as PNG (recorded, so a replay saves it at the same frame); false when
    // it cannot be written.
    bool screenshot(const std::string& path);
    // True until the engine has ended.
    bool isRunning() const;

    // SoundLog::recordedCount() when start() began: a run's sound calls are the ones after it.
    std::size_t startSoundMark() const { return startSoundMark_; }
    // Frames run since the start (the frame numbers of the recording).
    long frame() const { return frame_; }
    // From now on only replayed events drive the game: the video stand-ins wait for the
    // recorded answers, and the user's touches and remote keys are ignored.
    void setReplaying(bool on) { replaying_ = on; }
    bool isReplaying() const { return replaying_; }
    // Hands the library one recorded input, as the live run did.
    void replay(const PlayerEvent& event);
    // Writes the end line of the recording (once; the destructor does it too).
    void finishRecording();

    // Shows or hides the hit boxes (recorded: they are in the screenshots).
    void setHitBoxes(bool on);
    bool hitBoxesShown() const;
    // The clock the window feeds the engine by: pause, step, speed.
    PlayerClock& clock() { return clock_; }
    // Draws the current frame again without advancing anything (a paused window).
    void redraw();

    // The Android key code for a keyboard key, or -1 for keys that are not on the remote.
    static int androidKeyCode(SDL_Keycode key);
    // Why the folder cannot be an asset pack, or "" when it holds what the first screens read
    // (so a wrong --assets is refused at once instead of playing a black screen).
    static std::string assetPackProblem(const std::string& dir);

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
    // What the player draws over the game.
    const PlayerOverlay& overlay() const { return *overlay_; }

  private:
    // Records the event (in a recorded run) and hands it to the library.
    void deliver(PlayerEvent event);
    void apply(const PlayerEvent& event);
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
    engine::Vec2 lastTouch_;
    int screenshots_ = 0;
    int descriptions_ = 0;
    bool analyticsFailed_ = false;
    long frame_ = 0;
    std::size_t startSoundMark_ = 0;
    bool replaying_ = false;
    std::unique_ptr<PlayerRecorder> recorder_;
    PlayerClock clock_;
};
