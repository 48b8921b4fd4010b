#include "PlayerHost.h"

#include <cstdio>
#include <fstream>

#include "PlayerBackend.h"
#include "PlayerOverlay.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/host/SceneDescription.h"
#include "shell/routing/NativeEntries.h"

namespace {

const char* const kWheelora = "com/zennabit/wheelora/Wheelora";
const char* const kUmeng = "com/zennabit/wheelora/UmengAnalytics";
const char* const kAnalyticsSig = "(Ljava/lang/String;I)V";

// The player's backend as the engine holds it: found again through EngineHost::backend().
PlayerBackend* playerBackend() {
    return dynamic_cast<PlayerBackend*>(engine::EngineHost::backend());
}

}  // namespace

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
    bridge_->removeMethod(kWheelora, "playVideo", "(I)V");
    bridge_->removeMethod(kWheelora, "closeApp", "()V");
    bridge_->removeMethod(kUmeng, "sendAnalyticsMeg", kAnalyticsSig);
}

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
    engine::EngineHost::setBackendFactory(
        wrapBackendFactory(inner ? inner : engine::EngineHost::softwareBackendFactory()));
    engine::EngineHost::setPaths(options_.assetDir, options_.dataDir);
    engine::EngineHost::init(options_.width, options_.height);
}

void PlayerHost::tick(double dt, bool realClock) {
    PlayerBackend* b = playerBackend();
    long before = b ? b->frames() : 0;
    if (realClock)
        engine::EngineHost::render();
    else
        engine::EngineHost::step(dt);
    if (video_ >= 0) {
        videoElapsed_ += dt;
        // A small tolerance, so that 180 frames of 1/60 s make 3 s.
        if (videoElapsed_ + 1e-9 >= options_.videoSeconds) finishVideo();
    }
    overlay_->setVideo(video_, videoProgress());
    overlay_->setClosePrompt(askingToClose_);
    // Before the first scene the director draws nothing; the player still shows its card.
    if (b && b->frames() == before && isRunning()) b->drawOverlayFrame();
}

double PlayerHost::videoProgress() const {
    if (video_ < 0) return 0;
    return options_.videoSeconds > 0 ? std::min(1.0, videoElapsed_ / options_.videoSeconds) : 1;
}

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
    if (key >= SDLK_0 && key <= SDLK_9) return 7 + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 8 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return 7;
    return -1;
}

bool PlayerHost::keyPressed(SDL_Keycode key) {
    if (key == SDLK_F12) {
        std::printf("%s\n", describe().c_str());
        std::fflush(stdout);
        return true;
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
    int code = androidKeyCode(key);
    if (code < 0) return false;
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
            askingToClose_ = false;
            wheeloraNativecloseApp();
            return true;
        }
        if (code == 4) {
            askingToClose_ = false;
            wheeloraNativecancleCloseApp();
            return true;
        }
        return false;
    }
    return engine::EngineHost::keyDown(code);
}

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
    if (video_ >= 0) {
        finishVideo();  // a click skips the video
        return;
    }
    if (askingToClose_ || fingerDown_) return;
    fingerDown_ = true;
    engine::EngineHost::touchesBegin(0, x, y);
}

void PlayerHost::mouseMove(float x, float y) {
    if (!fingerDown_) return;
    engine::EngineHost::touchesMove({0}, {x}, {y});
}

void PlayerHost::mouseUp(float x, float y) {
    if (!fingerDown_) return;
    fingerDown_ = false;
    engine::EngineHost::touchesEnd(0, x, y);
}

void PlayerHost::focusLost() {
    if (background_) return;
    background_ = true;
    if (fingerDown_) {
        // A finger cannot stay down while the app is away.
        fingerDown_ = false;
        engine::EngineHost::touchesCancel({0}, {0}, {0});
    }
    engine::EngineHost::onPause();
}

void PlayerHost::focusGained() {
    if (!background_) return;
    background_ = false;
    engine::EngineHost::onResume();
}

std::string PlayerHost::describe() const {
    return engine::EngineHost::describeScene();
}

bool PlayerHost::screenshot(const std::string& path) {
    return engine::EngineHost::snapshot(path);
}

bool PlayerHost::isRunning() const {
    return engine::EngineHost::isRunning();
}

std::string PlayerHost::analyticsPath() const {
    return options_.dataDir + "/analytics.jsonl";
}

void PlayerHost::playVideo(int number) {
    // Called from inside the game (the launch, an action callback): only remember it here, and
    // answer in a later tick, as the activity does once its video ends.
    video_ = number;
    videoElapsed_ = 0;
    overlay_->setVideo(video_, 0);
    engine::log("player: playing the stand-in of video %d", number);
}

void PlayerHost::finishVideo() {
    int number = video_;
    video_ = -1;
    videoElapsed_ = 0;
    overlay_->setVideo(-1, 0);
    if (number == 20) {
        wheeloraNativeCallback();
    } else {
        wheeloraNativeChangeScene();
        wheeloraNativeSetTouch();
    }
}

void PlayerHost::closeApp() {
    askingToClose_ = true;
    overlay_->setClosePrompt(true);
}

void PlayerHost::analytics(const std::string& name, int kind) {
    std::ofstream f(analyticsPath(), std::ios::app);
    if (!f) {
        if (!analyticsFailed_)
            engine::log("player: cannot append to %s; analytics are not kept",
                        analyticsPath().c_str());
        analyticsFailed_ = true;
        return;
    }
    f << "{\"t\": " << engine::SceneDescription::number(engine::Clock::now())
      << ", \"name\": " << engine::JsonText::quote(name) << ", \"kind\": " << kind << "}\n";
}
