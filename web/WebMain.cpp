// The game page's host: the desktop player's host (PlayerHost) in a browser. The canvas is the
// window, the mouse and touches are one finger, the keyboard is the remote, a host video shows as
// the player's title card, the close request as the player's prompt. The page's script
// (web/page.js) passes the query's options as arguments, keeps the data folder in the browser's
// storage, and drives the steps of a script when a test asks (wheelora_run_script).

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "PlayerHost.h"
#include "PlayerScreens.h"
#include "PlayerScript.h"
#include "PlayerWindow.h"
#include "engine/audio/SdlMixerSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "shell/RendererStart.h"

namespace {

struct Page {
    PlayerHost* host = nullptr;
    PlayerWindow* window = nullptr;
    bool manual = false;  // frames only when a test asks (deterministic runs)
    bool closed = false;
    double last = 0;
};

Page page;

void handle(const SDL_Event& e) {
    PlayerHost& host = *page.host;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) host.keyPressed(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                engine::Vec2 p = page.window->toSurface(e.button.x, e.button.y);
                host.mouseDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) {
                engine::Vec2 p = page.window->toSurface(e.motion.x, e.motion.y);
                host.mouseMove(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                engine::Vec2 p = page.window->toSurface(e.button.x, e.button.y);
                host.mouseUp(p.x, p.y);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.focusLost();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.focusGained();
            break;
        default:
            break;
    }
}

// Hands the game what the browser gave SDL since the last call. Touches reach SDL as mouse
// events too (SDL_HINT_TOUCH_MOUSE_EVENTS): one finger.
void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// One browser frame: the events, then as many 1/60 s frames as the time since the last one
// asks for. A manual run does nothing here: its test steps the frames (wheelora_step), and the
// browser's events wait in SDL's queue until then.
void frame() {
    if (!page.manual) pollEvents();
    if (!page.host->isRunning()) {
        if (!page.closed) {
            page.closed = true;
            EM_ASM(if (Module.onClosed) Module.onClosed(););
        }
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    const double dt = page.last > 0 ? now - page.last : PlayerHost::kFrame;
    page.last = now;
    if (page.manual) return;
    const int frames = page.host->clock().framesFor(dt);
    for (int i = 0; i < frames && page.host->isRunning(); ++i) page.host->tick(PlayerHost::kFrame);
}

}  // namespace

extern "C" {

// Runs a script of player steps (the tour's language) at once and returns the screenshots it
// wrote, one path a line; for the browser tests, which run with manual frames.
EMSCRIPTEN_KEEPALIVE const char* wheelora_run_script(const char* path, const char* outDir) {
    static std::string result;
    result.clear();
    std::string error;
    std::optional<PlayerScript> script = PlayerScript::load(path, &error);
    if (!script) {
        std::fprintf(stderr, "wheelora: %s\n", error.c_str());
        return "";
    }
    for (const std::string& s : script->run(*page.host, outDir)) result += s + "\n";
    return result.c_str();
}

// The running scene's class, for tests.
EMSCRIPTEN_KEEPALIVE const char* wheelora_scene() {
    static std::string name;
    name = page.host ? page.host->runningSceneName() : "";
    return name.c_str();
}

// Hands the game the browser's events, then runs `frames` frames of 1/60 s; the running scene's
// class after them. For the browser tests, which run with manual frames.
EMSCRIPTEN_KEEPALIVE const char* wheelora_step(int frames) {
    pollEvents();
    for (int i = 0; i < frames && page.host->isRunning(); ++i) page.host->tick(PlayerHost::kFrame);
    return wheelora_scene();
}

// The page lost or regained the viewer (a hidden tab): the app's background and foreground.
EMSCRIPTEN_KEEPALIVE void wheelora_visible(int visible) {
    if (!page.host) return;
    if (visible)
        page.host->focusGained();
    else
        page.host->focusLost();
}
}

int main(int argc, char** argv) {
    PlayerHost::Options o;
    o.assetDir = "/assets";
    o.dataDir = "/data";  // kept in the browser's storage by the page
    std::string open;
    bool mute = false;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const bool hasValue = i + 1 < argc;
        if (s == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (s == "--open" && hasValue) {
            open = argv[++i];
            if (!PlayerScreens::isName(open)) {
                std::fprintf(stderr, "wheelora: unknown screen '%s' (%s)\n", open.c_str(),
                             PlayerScreens::nameList().c_str());
                open.clear();
            }
        } else if (s == "--manual-frames") {
            page.manual = true;
        } else if (s == "--mute") {
            mute = true;
        } else if (s == "--video-seconds" && hasValue) {
            o.videoSeconds = std::strtod(argv[++i], nullptr);
        }
    }
    // The software renderer: the page's pictures are the headless player's, pixel for pixel.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Leave the browser's own keys (reload, the developer tools) to the browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    registerRendererStart();
    static PlayerWindow window;
    if (!window.open("Wheelora", o.width, o.height)) return 3;
    static PlayerHost host(o);
    page.host = &host;
    page.window = &window;
    if (!mute)
        engine::SoundEngine::shared().setBackend(std::make_unique<engine::SdlMixerSoundBackend>());
    host.start(window.backendFactory());
    std::printf("seed %llu\n", static_cast<unsigned long long>(host.seed()));
    if (!open.empty()) host.openScreen(open);
    EM_ASM(if (Module.onStarted) Module.onStarted(););
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
