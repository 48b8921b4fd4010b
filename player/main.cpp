// wheelora-player: the desktop host of libwheelora.so. A window of 1024 x 768 (resizable) with the
// mouse as one finger and the keyboard as the remote, or with --headless a software surface,
// optionally driven by a script of steps (--script FILE). See PlayerHost for the host's part.

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "PlayerHost.h"
#include "PlayerScript.h"
#include "PlayerWindow.h"
#include "engine/audio/SdlMixerSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "shell/RendererStart.h"

namespace {

struct Args {
    bool headless = false;
    bool mute = false;
    std::string script;
    std::string outDir;
    std::string assets;
    std::string data;
    double seconds = 0;  // headless without a script: how long to run
    double videoSeconds = 3;
};

void usage() {
    std::printf(
        "usage: wheelora-player [--headless] [--script FILE] [--out DIR] [--mute]\n"
        "                       [--assets DIR] [--data DIR] [--seconds S] [--video-seconds S]\n"
        "  keys: arrows, Enter, Escape/Backspace (Back), M (Menu), digits;\n"
        "        F12 prints the scene description, F11 saves a screenshot\n");
}

// The folder of the running program, to find build/assets next to build/bin.
std::string programFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/'));
}

bool makeFolder(const std::string& path) {
    std::string partial;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty()) ::mkdir(partial.c_str(), 0755);
        }
        if (i < path.size()) partial += path[i];
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--headless") {
            a.headless = true;
        } else if (s == "--mute") {
            a.mute = true;
        } else if (s == "--script") {
            if (!value(a.script)) return false;
        } else if (s == "--out") {
            if (!value(a.outDir)) return false;
        } else if (s == "--assets") {
            if (!value(a.assets)) return false;
        } else if (s == "--data") {
            if (!value(a.data)) return false;
        } else if (s == "--seconds" || s == "--video-seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (!end || *end || !(d >= 0)) return false;
            (s == "--seconds" ? a.seconds : a.videoSeconds) = d;
        } else if (s == "--help" || s == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "wheelora-player: unknown option %s\n", s.c_str());
            return false;
        }
    }
    return true;
}

int runHeadless(PlayerHost& host, const Args& a) {
    host.start();
    if (a.script.empty()) {
        double seconds = a.seconds > 0 ? a.seconds : 10;
        for (long i = 0; i < long(seconds * 60) && host.isRunning(); ++i)
            host.tick(PlayerScript::kFrame);
        return 0;
    }
    std::string error;
    std::optional<PlayerScript> script = PlayerScript::load(a.script, &error);
    if (!script) {
        std::fprintf(stderr, "wheelora-player: %s\n", error.c_str());
        return 2;
    }
    std::string out = a.outDir.empty() ? host.options().dataDir + "/script" : a.outDir;
    if (!makeFolder(out)) {
        std::fprintf(stderr, "wheelora-player: cannot make the folder %s\n", out.c_str());
        return 2;
    }
    std::vector<std::string> shots = script->run(host, out);
    for (const std::string& s : shots) std::printf("snapshot %s\n", s.c_str());
    return 0;
}

int runWindow(PlayerHost& host, const Args& a) {
    PlayerWindow window;
    // 3 tells scripts/play.sh that there is no window to play in.
    if (!window.open("Wheelora", host.options().width, host.options().height)) return 3;
    if (!a.mute)
        engine::SoundEngine::shared().setBackend(std::make_unique<engine::SdlMixerSoundBackend>());
    host.start(window.backendFactory());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool quit = false;
    while (!quit && host.isRunning()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat) host.keyPressed(e.key.keysym.sym);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        engine::Vec2 p = window.toSurface(e.button.x, e.button.y);
                        host.mouseDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK) {
                        engine::Vec2 p = window.toSurface(e.motion.x, e.motion.y);
                        host.mouseMove(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        engine::Vec2 p = window.toSurface(e.button.x, e.button.y);
                        host.mouseUp(p.x, p.y);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.focusLost();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.focusGained();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        window.resized(e.window.data1, e.window.data2);
                    break;
                default:
                    break;
            }
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        host.tick(dt, /*realClock=*/true);
        // Paced by the director's frame interval, read each frame: the one the launch set (or any
        // later change) is the one in force.
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(engine::Director::shared().getAnimationInterval()));
        std::this_thread::sleep_until(now + frame);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parseArgs(argc, argv, a)) {
        usage();
        return 2;
    }
    std::string here = programFolder();
    PlayerHost::Options o;
    o.assetDir = a.assets.empty() ? here + "/../assets" : a.assets;
    o.dataDir = a.data.empty() ? here + "/../player-data" : a.data;
    o.videoSeconds = a.videoSeconds;
    if (!makeFolder(o.dataDir))
        std::fprintf(stderr, "wheelora-player: no data folder %s\n", o.dataDir.c_str());
    registerRendererStart();
    PlayerHost host(o);
    if (a.headless) return runHeadless(host, a);
    return runWindow(host, a);
}
