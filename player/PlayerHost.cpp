/*
 * Drives the game library from a desktop: window input and the game's own host calls become
 * events, and one function applies each event to the engine. In live use an event is stamped with
 * the frame count, written to the recording if there is one, then applied; a replay goes straight
 * to the last step. The video and close prompts are flags that game callbacks raise and later
 * events clear, and while one is up it decides what keys and new clicks mean. Replay mode has to
 * be set before the start, because that is where the recorder is created.
 */
#include "PlayerHost.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayerBackend.h"
#include "PlayerEvent.h"
#include "PlayerOverlay.h"
#include "PlayerRecorder.h"
#include "PlayerScreens.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"

namespace {

// The class paths and signatures form the key of a registration, so the constructor and the
// destructor must use the same ones. The signature below is a JNI descriptor: a String and an int
// in, nothing back.
const char* const kWheelora = "com/zennabit/wheelora/Wheelora";
const char* const kUmeng = "com/zennabit/wheelora/UmengAnalytics";
const char* const kAnalyticsSig = "(Ljava/lang/String;I)V";

// The player's backend as the engine holds it: found again through EngineHost::backend().
PlayerBackend* playerBackend() {
    // Null when the engine has no backend yet or holds one that was not wrapped by this player;
    // callers have to check.
    return dynamic_cast<PlayerBackend*>(engine::EngineHost::backend());
}

// The frame stays 0 here; deliver() stamps it, and events written straight to the recorder set it
// themselves.
PlayerEvent event(const char* op) {
    PlayerEvent e;
    e.op = op;
    return e;
}

PlayerEvent finger(const char* op, int id, float x, float y) {
    PlayerEvent e = event(op);
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

// The three lists run in parallel: entry i of each belongs to the same finger.
PlayerEvent fingers(const char* op, std::vector<int> ids, std::vector<float> xs,
                    std::vector<float> ys) {
    PlayerEvent e = event(op);
    e.ids = std::move(ids);
    e.xs = std::move(xs);
    e.ys = std::move(ys);
    return e;
}

}  // namespace

// The registered lambdas capture `this`, so they must not outlive the host: the destructor takes
// them off again, which also means that the bridge has to outlive the host.
PlayerHost::PlayerHost(Options options, engine::LocalHostBridge* bridge)
    : options_(std::move(options)),
      bridge_(bridge ? bridge : &engine::LocalHostBridge::defaultBridge()),
      overlay_(std::make_shared<PlayerOverlay>()) {
    using Args = std::vector<engine::LocalHostValue>;
    bridge_->setMethod(kWheelora, "playVideo", "(I)V",
                       [this](const Args& a) { playVideo(a.at(0).asInt()); });
    bridge_->setMethod(kWheelora, "closeApp", "()V", [this](const Args&) { closeApp(); });
    bridge_->setMethod(kUmeng, "sendAnalyticsMeg", kAnalyticsSig,
                       [this](const Args& a) { analytics(a.at(0).asString(), a.at(1).asInt()); });
}

PlayerHost::~PlayerHost() {
    finishRecording();
    bridge_->removeMethod(kWheelora, "playVideo", "(I)V");
    bridge_->removeMethod(kWheelora, "closeApp", "()V");
    bridge_->removeMethod(kUmeng, "sendAnalyticsMeg", kAnalyticsSig);
}

// The factory captures the shared overlay and not the host, so a backend that the engine keeps
// longer than the host still has a valid overlay to draw. An empty `inner`, or one that makes
// nothing, gives null instead of a wrapper around nothing.
engine::EngineHost::BackendFactory PlayerHost::wrapBackendFactory(
    engine::EngineHost::BackendFactory inner) {
    std::shared_ptr<PlayerOverlay> overlay = overlay_;
    return [inner, overlay](int w, int h) -> std::unique_ptr<engine::RenderBackend> {
        std::unique_ptr<engine::RenderBackend> b = inner ? inner(w, h) : nullptr;
        if (!b) return nullptr;
        return std::make_unique<PlayerBackend>(std::move(b), overlay);
    };
}

void PlayerHost::start(engine::EngineHost::BackendFactory inner) {
    // Taken before anything else, so that sound calls made during init() already count as part of
    // this run.
    startSoundMark_ = engine::SoundLog::recordedCount();
    // Must come before the first use of seed(): seed.txt and the recording's header both store the
    // value read back from the engine.
    if (options_.seed) engine::EngineHost::seedRandom(*options_.seed);
    std::ofstream seedFile(options_.dataDir + "/seed.txt");
    if (seedFile)
        seedFile << seed() << "\n";
    else
        engine::log("player: cannot write %s/seed.txt", options_.dataDir.c_str());
    if (!options_.recordPath.empty() && !replaying_) {
        PlayerRecorder::Header h;
        h.seed = seed();
        h.width = options_.width;
        h.height = options_.height;
        h.videoSeconds = options_.videoSeconds;
        recorder_ = std::make_unique<PlayerRecorder>(options_.recordPath, h, startSoundMark_);
    }
    // The factory and the paths have to be in place before init(), which starts the renderer.
    engine::EngineHost::setBackendFactory(
        wrapBackendFactory(inner ? inner : engine::EngineHost::softwareBackendFactory()));
    engine::EngineHost::setPaths(options_.assetDir, options_.dataDir);
    engine::EngineHost::init(options_.width, options_.height);
}

std::uint64_t PlayerHost::seed() const {
    return engine::EngineHost::randomSeed();
}

bool PlayerHost::openScreen(const std::string& name) {
    if (!PlayerScreens::isName(name)) {
        engine::log("player: no screen named '%s'", name.c_str());
        return false;
    }
    // No flag is cleared here or in the next step: applying the answer event does it.
    if (video_ >= 0) finishVideo();
    if (askingToClose_) deliver(event("nativecancleCloseApp"));
    // This tick moves the frame count on, so the open event carries the later number. Straight
    // after the start, for example, frame 0 becomes 1 and the open is recorded at frame 1, where a
    // replay finds the same running scene.
    if (!engine::Director::shared().getRunningScene() || engine::Director::shared().getNextScene())
        tick(kFrame);
    PlayerEvent e = event("open");
    e.name = name;
    deliver(e);
    return true;
}

// The event is taken by value because it gets its frame stamp here. It is written before it is
// applied, so the recording keeps the order in which events were handed over.
void PlayerHost::deliver(PlayerEvent e) {
    e.frame = frame_;
    if (recorder_) recorder_->write(e);
    apply(e);
}

// Neither stamps nor records. Checks, snapshots and the end line are dropped here, as they are not
// inputs.
void PlayerHost::replay(const PlayerEvent& e) {
    if (e.isInput()) apply(e);
}

// Overlay state that follows from an event is set here and not in the input handlers, so a replay
// shows the same marks as the live run. An op without a branch does nothing.
void PlayerHost::apply(const PlayerEvent& e) {
    const std::string& op = e.op;
    if (op == "touchesBegin" || op == "touchesEnd" || op == "touchesMove") {
        if (op == "touchesBegin") engine::EngineHost::touchesBegin(e.id, e.x, e.y);
        if (op == "touchesEnd") engine::EngineHost::touchesEnd(e.id, e.x, e.y);
        if (op == "touchesMove") engine::EngineHost::touchesMove(e.ids, e.xs, e.ys);
        // A move marks its first finger only; a move without fingers keeps the previous mark. ys
        // must be as long as xs.
        engine::Vec2 at = op == "touchesMove"
                              ? (e.xs.empty() ? lastTouch_ : engine::Vec2(e.xs[0], e.ys[0]))
                              : engine::Vec2(e.x, e.y);
        lastTouch_ = at;
        overlay_->setLastTouch(at);
    } else if (op == "touchesCancel") {
        engine::EngineHost::touchesCancel(e.ids, e.xs, e.ys);
    } else if (op == "keyDown") {
        engine::EngineHost::keyDown(e.code);
    } else if (op == "onPause") {
        engine::EngineHost::onPause();
    } else if (op == "onResume") {
        engine::EngineHost::onResume();
    } else if (op == "nativeCallback" || op == "nativeChangeScene") {
        // The video has ended (in a replay: the recording says so).
        video_ = -1;
        // The video state is cleared before the game is called. If the game asks for another video
        // from inside the entry point, playVideo() sets the state anew, and clearing it afterwards
        // would lose that request.
        videoElapsed_ = 0;
        overlay_->setVideo(-1, 0);
        if (op == "nativeCallback")
            wheeloraNativeCallback();
        else
            wheeloraNativeChangeScene();
    } else if (op == "nativeSetTouch") {
        wheeloraNativeSetTouch();
    } else if (op == "nativecloseApp" || op == "nativecancleCloseApp") {
        // Cleared before the call for the same reason: a closeApp() made during the answer must
        // stay in force.
        askingToClose_ = false;
        overlay_->setClosePrompt(false);
        if (op == "nativecloseApp")
            wheeloraNativecloseApp();
        else
            wheeloraNativecancleCloseApp();
    } else if (op == "open") {
        PlayerScreens::open(e.name);
    } else if (op == "hitBoxes") {
        overlay_->setHitBoxes(e.on);
    }
}

// Dropping the recorder makes a second call do nothing, so calling this early and then destroying
// the host writes one end line.
void PlayerHost::finishRecording() {
    if (!recorder_) return;
    recorder_->write([this] {
        PlayerEvent e = event("end");
        e.frame = frame_;
        return e;
    }());
    recorder_.reset();
}

void PlayerHost::setHitBoxes(bool on) {
    PlayerEvent e = event("hitBoxes");
    e.on = on;
    deliver(e);
}

bool PlayerHost::hitBoxesShown() const {
    return overlay_->hitBoxesShown();
}

// Leaves frame_ and the video time alone, so redrawing a paused window cannot shift a recording.
// An unchanged frame count means that the director drew nothing, and the overlay then gets a frame
// of its own.
void PlayerHost::redraw() {
    PlayerBackend* b = playerBackend();
    if (!b) return;
    long before = b->frames();
    engine::Director::shared().drawScene();
    if (b->frames() == before) b->drawOverlayFrame();
}

std::string PlayerHost::digest() const {
    return PlayerRecorder::digest(describe());
}

std::string PlayerHost::runningSceneName() const {
    engine::Scene* s = engine::Director::shared().getRunningScene();
    return s ? s->className() : "";
}

// The order matters. The count goes up after the step, so a check bears the number of frames
// completed. The check is written before a video may end, so it describes the scene before that
// answer. A video requested during the step already gets this frame's time: with 3 s at 1/60 s,
// one requested in frame 100 ends after frame 279, its 180th frame.
void PlayerHost::tick(double dt) {
    PlayerBackend* b = playerBackend();
    long before = b ? b->frames() : 0;
    engine::EngineHost::step(dt);
    ++frame_;
    if (recorder_ && frame_ % PlayerRecorder::kCheckEvery == 0)
        recorder_->writeCheck(frame_, runningSceneName(), describe());
    if (video_ >= 0) {
        videoElapsed_ += dt;
        // A small tolerance, so that 180 frames of 1/60 s make 3 s. In a replay the recording
        // says when the video ended.
        if (videoElapsed_ + 1e-9 >= options_.videoSeconds && !replaying_) finishVideo();
    }
    overlay_->setVideo(video_, videoProgress());
    overlay_->setClosePrompt(askingToClose_);
    // Before the first scene the director draws nothing; the player still shows its card.
    if (b && b->frames() == before && isRunning()) b->drawOverlayFrame();
}

// Capped at 1 because in a replay the time can run past the length while the recorded answer is
// awaited. A length of 0 counts as complete, which avoids dividing by zero.
double PlayerHost::videoProgress() const {
    if (video_ < 0) return 0;
    return options_.videoSeconds > 0 ? std::min(1.0, videoElapsed_ / options_.videoSeconds) : 1;
}

std::string PlayerHost::assetPackProblem(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "no such folder";
    // The loading screen's picture and the menu's layout: every run shows them first.
    for (const char* name : {"loading.png", "UnitMenuList.plist"}) {
        const std::string path = dir + "/" + name;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::string("not an asset pack (it has no ") + name + ")";
    }
    return "";
}

// Several keyboard keys may share one remote key. The results are Android key codes, in which the
// digits 0 to 9 are 7 to 16.
int PlayerHost::androidKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return 19;
        case SDLK_DOWN:
            return 20;
        case SDLK_LEFT:
            return 21;
        case SDLK_RIGHT:
            return 22;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 66;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return 4;
        case SDLK_m:
        case SDLK_MENU:
            return 82;
        default:
            break;
    }
    // The 5 key gives 7 + 5 = 12. SDL orders the keypad 1 to 9 and then 0, so keypad 5 gives 8 + 4
    // = 12 and keypad 0 needs its own line.
    if (key >= SDLK_0 && key <= SDLK_9) return 7 + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 8 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return 7;
    return -1;
}

// The tester's keys come first, so they work during a replay, a video or a close prompt. Remote
// keys pass three gates after that: replay, video, prompt. A key stopped by one of them returns
// false.
bool PlayerHost::keyPressed(SDL_Keycode key) {
    if (key == SDLK_F12) {
        char name[32];
        // The counter starts anew with each host, so a later run in the same data folder
        // overwrites scene-001.json and so on.
        std::snprintf(name, sizeof name, "/scene-%03d.json", ++descriptions_);
        const std::string path = options_.dataDir + name;
        std::ofstream f(path, std::ios::trunc);
        // Indented, so the file reads node by node.
        f << nlohmann::ordered_json::parse(describe(), nullptr, false).dump(2) << "\n";
        // Closed before the result is tested, so that a write that fails only on flushing is
        // reported too.
        f.close();
        std::printf(f ? "scene description saved: %s\n" : "scene description failed: %s\n",
                    path.c_str());
        std::fflush(stdout);
        return bool(f);
    }
    if (key == SDLK_F11) {
        char name[32];
        std::snprintf(name, sizeof name, "/screenshot-%03d.png", ++screenshots_);
        std::string path = options_.dataDir + name;
        bool ok = screenshot(path);
        std::printf(ok ? "screenshot saved: %s\n" : "screenshot failed: %s\n", path.c_str());
        std::fflush(stdout);
        return ok;
    }
    switch (key) {
        case SDLK_F1:
            setHitBoxes(!hitBoxesShown());
            return true;
        case SDLK_F5:
            clock_.togglePause();
            return true;
        // Means something only while paused, hence the result.
        case SDLK_F6:
            clock_.step();
            return clock_.isPaused();
        case SDLK_F7:
            clock_.nextSpeed();
            return true;
        default:
            break;
    }
    int code = androidKeyCode(key);
    if (code < 0 || replaying_) return false;
    // Tested before the close prompt, so with both up Enter ends the video first and the prompt
    // stays for the next key.
    if (video_ >= 0) {
        // The video covers the game: Enter skips it, nothing else gets through.
        if (code == 66) {
            finishVideo();
            return true;
        }
        return false;
    }
    if (askingToClose_) {
        if (code == 66) {
            deliver(event("nativecloseApp"));
            return true;
        }
        if (code == 4) {
            deliver(event("nativecancleCloseApp"));
            return true;
        }
        return false;
    }
    PlayerEvent e = event("keyDown");
    e.code = code;
    deliver(e);
    return true;  // every code of androidKeyCode is on the remote's map
}

// Names map to keyboard keys and not to Android codes, so a script passes the same gates as a
// user. False can therefore also mean that a known key was held back.
bool PlayerHost::pressRemoteKey(const std::string& name) {
    static const std::pair<const char*, SDL_Keycode> keys[] = {
        {"enter", SDLK_RETURN}, {"back", SDLK_ESCAPE}, {"menu", SDLK_m},     {"up", SDLK_UP},
        {"down", SDLK_DOWN},    {"left", SDLK_LEFT},   {"right", SDLK_RIGHT}};
    for (const auto& k : keys)
        if (name == k.first) return keyPressed(k.second);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return keyPressed(SDLK_0 + (name[0] - '0'));
    engine::log("player: unknown remote key '%s'", name.c_str());
    return false;
}

void PlayerHost::mouseDown(float x, float y) {
    if (replaying_) return;
    if (video_ >= 0) {
        finishVideo();  // a click skips the video
        return;
    }
    // The buttons are laid out in design points, so the click is converted for them, whereas
    // touches go to the engine in surface pixels.
    if (askingToClose_) {
        // The confirmation's buttons answer a click, as its keys do.
        switch (PlayerOverlay::closeButtonAt(engine::View::shared().pixelToDesign({x, y}))) {
            case PlayerOverlay::CloseButton::Leave:
                deliver(event("nativecloseApp"));
                break;
            case PlayerOverlay::CloseButton::Stay:
                deliver(event("nativecancleCloseApp"));
                break;
            case PlayerOverlay::CloseButton::None:
                break;
        }
        return;
    }
    // Set only for a press that reaches the game. A click that skipped a video or met the prompt
    // leaves it false, so its move and release are dropped and the game gets no end without a
    // begin.
    if (fingerDown_) return;
    fingerDown_ = true;
    deliver(finger("touchesBegin", 0, x, y));
}

void PlayerHost::mouseMove(float x, float y) {
    if (!fingerDown_) return;
    deliver(fingers("touchesMove", {0}, {x}, {y}));
}

// Does not look at the video or the prompt: if one came up after the press, the game still gets
// the end of its touch.
void PlayerHost::mouseUp(float x, float y) {
    if (!fingerDown_) return;
    fingerDown_ = false;
    deliver(finger("touchesEnd", 0, x, y));
}

// background_ keeps pauses and resumes paired when the window reports the same change twice.
void PlayerHost::focusLost() {
    if (background_ || replaying_) return;
    background_ = true;
    if (fingerDown_) {
        // A finger cannot stay down while the app is away.
        fingerDown_ = false;
        // Sent before the pause. The flag is already down, so a late mouse release adds no second
        // end; the zero coordinates do not move the overlay's touch mark.
        deliver(fingers("touchesCancel", {0}, {0}, {0}));
    }
    deliver(event("onPause"));
}

void PlayerHost::focusGained() {
    if (!background_ || replaying_) return;
    background_ = false;
    deliver(event("onResume"));
}

std::string PlayerHost::describe() const {
    return engine::EngineHost::describeScene();
}

// Written directly, not through deliver(), because a snapshot is no input and has nothing to
// apply. Only the part after the last slash is kept, so /data/a.png is recorded as a.png; a path
// without a slash is kept whole, since npos + 1 wraps to 0.
bool PlayerHost::screenshot(const std::string& path) {
    if (recorder_) {
        PlayerEvent e = event("snapshot");
        e.frame = frame_;
        e.name = path.substr(path.rfind('/') + 1);
        recorder_->write(e);
    }
    return engine::EngineHost::snapshot(path);
}

bool PlayerHost::isRunning() const {
    return engine::EngineHost::isRunning();
}

std::string PlayerHost::analyticsPath() const {
    return options_.dataDir + "/analytics.jsonl";
}

// A new request replaces a video still showing and restarts its time. The number must not be
// negative, as negative means no video.
void PlayerHost::playVideo(int number) {
    // Called from inside the game (the launch, an action callback): only remember it here, and
    // answer in a later tick, as the activity does once its video ends.
    video_ = number;
    videoElapsed_ = 0;
    overlay_->setVideo(video_, 0);
    engine::log("player: playing the stand-in of video %d", number);
}

// Call only while a video shows. Applying the first event resets video_, and the two events of the
// second branch share one frame number, their order kept by the recording.
void PlayerHost::finishVideo() {
    const int number = video_;
    if (number == 20) {
        deliver(event("nativeCallback"));
    } else {
        deliver(event("nativeChangeScene"));
        deliver(event("nativeSetTouch"));
    }
}

// Only raises the prompt; the game gets its answer later, from a key, a click, openScreen() or a
// recorded event.
void PlayerHost::closeApp() {
    askingToClose_ = true;
    overlay_->setClosePrompt(true);
}

// The file is opened and closed on each call, so earlier lines do not wait in a buffer. A failure
// is logged once, but later calls still try again.
void PlayerHost::analytics(const std::string& name, int kind) {
    std::ofstream f(analyticsPath(), std::ios::app);
    if (!f) {
        if (!analyticsFailed_)
            engine::log("player: cannot append to %s; analytics are not kept",
                        analyticsPath().c_str());
        analyticsFailed_ = true;
        return;
    }
    f << engine::JsonText::write(
             {{"t", engine::JsonText::numberValue(
                        engine::JsonText::roundSignificant(engine::Clock::now(), 6))},
              {"name", name},
              {"kind", kind}})
      << "\n";
}
