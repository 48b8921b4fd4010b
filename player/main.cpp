// wheelora-player: the desktop host of libwheelora.so. A window of 1024 x 768 (resizable) with the
// mouse as one finger and the keyboard as the remote, or with --headless an offscreen surface,
// optionally driven by a script of steps (--script FILE). --renderer gles draws through OpenGL ES
// 2 in either. See PlayerHost for the host's part.

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "PlayerHost.h"
#include "PlayerLog.h"
#include "PlayerReplay.h"
#include "PlayerScreens.h"
#include "PlayerScript.h"
#include "PlayerWindow.h"
#include "engine/audio/SdlMixerSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GlesOffscreenContext.h"
#include "shell/RendererStart.h"

namespace {

// The command line as parseArgs reads it, before defaults are filled in: main turns empty assets
// and data into folders beside the program, and runHeadless and runWindow pick the output folder
// when outDir is empty. Not every option matters in both modes. runWindow reads neither script nor
// seconds, and runHeadless does not look at mute.
struct Args {
    bool headless = false;
    bool mute = false;
    std::string script;
    std::string outDir;
    std::string assets;
    std::string data;
    // Zero doubles as "not given": runHeadless replaces it with 10 s, so --seconds 0 also runs for
    // 10 s.
    double seconds = 0;  // headless without a script: how long to run
    double videoSeconds = 3;
    std::string open;  // a screen to open at the start (PlayerScreens)
    // Optional rather than a plain number because 0 is a valid seed: main must tell "--seed 0"
    // from no seed at all, both when it passes the seed on and when it refuses one beside
    // --replay.
    std::optional<std::uint64_t> seed;
    std::string replay;  // a recorded run to play back
    bool gles = false;   // --renderer gles
};

// Goes to standard output, for --help as well as after a command line that parseArgs refuses. The
// text is itself printf's format string, so a percent sign added to it has to be doubled.
void usage() {
    std::printf(
        "usage: wheelora-player [OPTION...]\n"
        "  --headless          no window: an offscreen surface, frames of 1/60 s at full speed\n"
        "  --script FILE       (headless) play a script of steps (wait, tap, drag, key, snapshot,\n"
        "                      describe, open), then exit\n"
        "  --out DIR           where script and replay screenshots go (default DATA/script,\n"
        "                      DATA/replay)\n"
        "  --seconds S         (headless, no script) how long to run (default 10)\n"
        "  --open SCREEN       open a screen at the start: menu, cards, puzzle, town, choose,\n"
        "                      study (through the loading screen, as the menu does), story (the\n"
        "                      video story: the menu keeps its button hidden, so no menu input\n"
        "                      reaches it), parents (the parents' reading page: no route of the\n"
        "                      app reaches it at all, so its scene is made directly)\n"
        "  --seed N            seed the app's random source (printed at the start and written to\n"
        "                      DATA/seed.txt either way)\n"
        "  --replay FILE       play a recorded run back, frame for frame (its seed, surface size\n"
        "                      and video length come from the file); stops where the run no\n"
        "                      longer goes as recorded. A replay records nothing.\n"
        "  --data DIR          the data folder: settings, analytics.jsonl, seed.txt, run.jsonl\n"
        "                      (the record of every run), screenshots (default build/player-data)\n"
        "  --assets DIR        the asset pack (default build/assets)\n"
        "  --video-seconds S   how long a host video's stand-in shows (default 3)\n"
        "  --renderer NAME     software (the default) or gles: OpenGL ES 2 through EGL, in the\n"
        "                      window or (headless) on an offscreen surface of Mesa's software\n"
        "                      rasteriser, the path the library takes inside an Android host\n"
        "  --mute              no sound\n"
        "  --help              this text\n"
        "keys: arrows, Enter, Escape or Backspace (Back), M (Menu), digits: the remote;\n"
        "      the mouse: one finger; Enter or a click skips a video stand-in\n"
        "      F1  hit boxes: what a touch can reach, the last touch, the focused node\n"
        "      F2  hide or show the status line (a band above the game)\n"
        "      F5  pause or resume      F6  one frame (paused)\n"
        "      F7  speed x0.25, x0.5, x1, x2, x4 (frames stay 1/60 s; only their pace changes)\n"
        "      F11 screenshot, F12 scene description (indented JSON): files in the data folder\n"
        "the status line above the game: the running scene (or the video shown), the engine\n"
        "clock, the time the last frame took, the speed (with --renderer gles: in the window's\n"
        "title). Exit codes: 0 done, 1 a replay diverged, 2 bad input (nothing played),\n"
        "3 no window (or, for --renderer gles, no GL context) could open. A record without its\n"
        "end line (a killed run) is said so in one line and plays to its last frame.\n");
}

// The folder of the running program, to find build/assets next to build/bin.
std::string programFolder() {
    char buf[4096];
    // readlink does not end the text with a zero byte, so the string below is built from the
    // returned length n.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // When the link cannot be read the folder is ".". main then finds no slash to cut at and keeps
    // "." as the build folder, so the defaults become ./assets and ./player-data.
    if (n <= 0) return ".";
    std::string p(buf, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/'));
}

// Makes a folder with its missing parents, like mkdir -p, by calling mkdir on each prefix that
// ends before a slash or at the end of the path. For "/a/b" the prefix before the first slash is
// empty and skipped, then "/a" and "/a/b" are made. The loop runs one step past the last character
// so that the full path gets its turn.
bool makeFolder(const std::string& path) {
    std::string partial;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty()) ::mkdir(partial.c_str(), 0755);
        }
        if (i < path.size()) partial += path[i];
    }
    // The mkdir results are ignored, since a prefix that already exists fails there as a matter of
    // course. What counts is whether the whole path is a folder now: a plain file of that name, or
    // an empty path, gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Fills a from the arguments, and a later option overwrites an earlier one of the same name. There
// are two ways to refuse: returning false makes main print the whole usage text and exit with 2,
// while a bad value that has its own message exits with 2 on the spot, so the message is not
// buried under the usage.
bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken whatever it looks like: "--out --mute" sets the folder
        // to "--mute" and leaves the sound on. False means the command line ended at the option.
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
            // The number has to use up the whole text, so "3s" is refused. The test is written as
            // !(d >= 0) rather than d < 0 because strtod also reads "nan", which compares false
            // either way and would pass the shorter form.
            if (!end || *end || !(d >= 0)) return false;
            (s == "--seconds" ? a.seconds : a.videoSeconds) = d;
        } else if (s == "--open") {
            if (!value(a.open)) return false;
            // Checked while parsing, so a misspelt screen ends the program before a host or a
            // window exists.
            if (!PlayerScreens::isName(a.open)) {
                std::fprintf(stderr, "wheelora-player: unknown screen '%s' for --open (%s)\n",
                             a.open.c_str(), PlayerScreens::nameList().c_str());
                std::exit(2);
            }
        } else if (s == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            // strtoull sets errno on overflow but never clears it, so a stale ERANGE from an
            // earlier call would refuse a good seed.
            errno = 0;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // The first character must be a digit because strtoull itself accepts a sign and
            // leading spaces: "-1" would come back as 2^64-1. The *end test refuses "12x", and
            // ERANGE refuses 18446744073709551616, one more than the largest seed.
            if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || *end ||
                errno == ERANGE) {
                std::fprintf(stderr,
                             "wheelora-player: --seed takes a whole number 0..2^64-1, not '%s'\n",
                             v.c_str());
                std::exit(2);
            }
            a.seed = n;
        } else if (s == "--renderer") {
            if (!value(v)) return false;
            if (v != "software" && v != "gles") {
                std::fprintf(stderr, "wheelora-player: --renderer is software or gles, not '%s'\n",
                             v.c_str());
                std::exit(2);
            }
            a.gles = v == "gles";
        } else if (s == "--replay") {
            if (!value(a.replay)) return false;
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

// After the start: says which seed is in force, then opens the screen asked for.
void afterStart(PlayerHost& host, const Args& a) {
    std::printf("seed %llu\n", static_cast<unsigned long long>(host.seed()));
    // Flushed at once: into a pipe or a file standard output is buffered, and the seed would be
    // lost if the run were killed.
    std::fflush(stdout);
    if (!a.open.empty()) host.openScreen(a.open);
}

// Makes the output folder of screenshots; false (said on standard error) when it cannot.
bool outFolder(const std::string& out) {
    if (makeFolder(out)) return true;
    std::fprintf(stderr, "wheelora-player: cannot make the folder %s\n", out.c_str());
    return false;
}

// The end of a replay: what it wrote, or where it diverged (exit code 1).
int replayResult(const PlayerReplay& replay, PlayerReplay::State state) {
    // The snapshots are listed before the state is looked at, so a diverged replay still names the
    // pictures it made up to that point.
    for (const std::string& s : replay.snapshots()) std::printf("snapshot %s\n", s.c_str());
    if (state == PlayerReplay::State::Diverged) {
        std::fprintf(stderr, "wheelora-player: %s\n", replay.problem().c_str());
        return 1;
    }
    std::printf("replayed %ld frames\n", replay.endFrame());
    return 0;
}

// Runs without a window and returns the process's exit code. One of three things drives the host
// after its start: the replay if there is one, else the script, else plain ticks for a length of
// time. No branch sleeps between frames here.
int runHeadless(PlayerHost& host, const Args& a, PlayerReplay* replay) {
    // With --renderer gles the run has a context of its own current, as a renderer thread has,
    // and the engine's default choice finds it.
    std::unique_ptr<engine::GlesOffscreenContext> context;
    // Stays empty for the software renderer. With gles it is set only once the context exists,
    // because the default factory looks for a current one.
    engine::EngineHost::BackendFactory factory;
    if (a.gles) {
        context = engine::GlesOffscreenContext::create(host.options().width, host.options().height);
        if (!context) {
            std::fprintf(stderr, "wheelora-player: no OpenGL ES context for --renderer gles\n");
            return 3;
        }
        factory = engine::EngineHost::defaultBackendFactory();
    }
    // The engine's surface goes before the context it draws into (declared after it, so it runs
    // first), while the engine and its log are still there.
    struct SurfaceFirst {
        // False for a software run, which has no GL context to outlive, so the destructor then
        // does nothing. Being a destructor, it covers each return below, the error ones included.
        bool on;
        ~SurfaceFirst() {
            if (on) engine::EngineHost::reset();
        }
    } surfaceFirst{a.gles};
    if (replay) {
        std::string out = a.outDir.empty() ? host.options().dataDir + "/replay" : a.outDir;
        // The folder is made before the start, so a bad --out ends the run with no frame played.
        if (!outFolder(out)) return 2;
        host.start(factory);
        afterStart(host, a);
        return replayResult(*replay, replay->run(host, out));
    }
    host.start(factory);
    afterStart(host, a);
    if (a.script.empty()) {
        // The length is counted in ticks of 1/60 s, not in real time: 10 s is 600 ticks and 2.5 s
        // is 150, however fast they run. The part of a tick left over is dropped, so 0.01 s gives
        // none. The loop also ends early if the host stops running.
        double seconds = a.seconds > 0 ? a.seconds : 10;
        for (long i = 0; i < long(seconds * 60) && host.isRunning(); ++i)
            host.tick(PlayerScript::kFrame);
        return 0;
    }
    std::string error;
    // The script is read after the start, so the seed line is already printed and any --open
    // screen already asked for when an unreadable script ends the run with 2.
    std::optional<PlayerScript> script = PlayerScript::load(a.script, &error);
    if (!script) {
        std::fprintf(stderr, "wheelora-player: %s\n", error.c_str());
        return 2;
    }
    std::string out = a.outDir.empty() ? host.options().dataDir + "/script" : a.outDir;
    if (!outFolder(out)) return 2;
    std::vector<std::string> shots = script->run(host, out);
    for (const std::string& s : shots) std::printf("snapshot %s\n", s.c_str());
    return 0;
}

// The window's status line: the running scene, the engine clock, the time the last frame took to
// run and draw, the speed and whether the clock is paused.
std::string statusLine(PlayerHost& host, double frameMs, bool replaying) {
    // snprintf cuts a line that is too long for the buffer instead of overrunning it. The F2 hint
    // is added afterwards to the finished string, so a long scene name cannot push it out. The %g
    // prints speeds as x0.25 or x2, without trailing zeros.
    char buf[256];
    // A video's card covers the game: what shows is the video, not the scene behind it.
    std::string scene = host.isShowingVideo() ? "video " + std::to_string(host.videoNumber())
                                              : host.runningSceneName();
    std::snprintf(buf, sizeof buf, "%s   t %.2f s   frame %.1f ms   x%g%s%s",
                  scene.empty() ? "(no scene)" : scene.c_str(), engine::Clock::now(), frameMs,
                  host.clock().speed(), host.clock().isPaused() ? "   paused (F6: one frame)" : "",
                  replaying ? "   replay" : "");
    return std::string(buf) + "   (F2 hides this line)";
}

// Plays in a window until it is closed, the host stops running or a replay ends, and returns the
// exit code. Each pass of the loop handles the waiting events, ticks as many fixed frames as the
// clock grants for the time gone by, presents the result and sleeps out the rest of the interval.
int runWindow(PlayerHost& host, const Args& a, PlayerReplay* replay) {
    std::string out;
    if (replay) {
        out = a.outDir.empty() ? host.options().dataDir + "/replay" : a.outDir;
        if (!outFolder(out)) return 2;
    }
    PlayerWindow window;
    // 3 tells scripts/play.sh that there is no window to play in.
    if (!window.open("Wheelora", host.options().width, host.options().height,
                     a.gles ? PlayerWindow::Renderer::Gles : PlayerWindow::Renderer::Software))
        return 3;
    const std::string logPath = host.options().dataDir + "/player.log";
    std::printf("the game's log: %s (only its problems show here)\n", logPath.c_str());
    PlayerLog log(logPath);
    if (!a.mute)
        engine::SoundEngine::shared().setBackend(std::make_unique<engine::SdlMixerSoundBackend>());
    // The factory is asked for only after open() has succeeded: open() may have fallen back from
    // GLES to software, and the factory follows the renderer and the window that open() ended
    // with.
    host.start(window.backendFactory());
    afterStart(host, a);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool quit = false;
    double frameMs = 0;
    while (!quit && host.isRunning()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_KEYDOWN:
                    // Auto-repeat of a held key is dropped, so holding F2 does not make the band
                    // flicker and the host gets one press.
                    if (e.key.repeat) break;
                    // F2 is the window's own key and is not passed to the host.
                    if (e.key.keysym.sym == SDLK_F2)
                        window.toggleStatus();
                    else
                        host.keyPressed(e.key.keysym.sym);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Only a press has to be on the game picture; one on the status band is not
                    // passed on.
                    if (e.button.button == SDL_BUTTON_LEFT &&
                        window.isOnGame(e.button.x, e.button.y)) {
                        engine::Vec2 p = window.toSurface(e.button.x, e.button.y);
                        host.mouseDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // A drag goes on when the pointer leaves the picture, since toSurface clamps
                    // the position: over a 24-pixel band, y = 10 becomes row 0.
                    if (e.motion.state & SDL_BUTTON_LMASK) {
                        engine::Vec2 p = window.toSurface(e.motion.x, e.motion.y);
                        host.mouseMove(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    // The release is passed on wherever it happens. If it had to be on the
                    // picture, as the press does, a drag let go over the band would leave the
                    // finger down.
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        engine::Vec2 p = window.toSurface(e.button.x, e.button.y);
                        host.mouseUp(p.x, p.y);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.focusLost();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.focusGained();
                    // SIZE_CHANGED rather than RESIZED, because SDL sends it for sizes set by the
                    // program too, and F2 sets one. With a picture 768 high the window goes from
                    // 792 to 768, and resized() then works out 768 - 0, so the game keeps its
                    // size.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        window.resized(e.window.data1, e.window.data2);
                    break;
                default:
                    break;
            }
        }
        // Taken once per pass and used for both the elapsed time and the sleep below, so the time
        // spent on ticking and drawing counts towards the interval instead of adding to it.
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // Frames of a fixed length, at the pace the clock keeps (pause, step, speed).
        int frames = host.clock().framesFor(dt);
        // One pass may tick several frames or none. After a quit event no more are ticked, though
        // the window is presented one last time.
        for (int i = 0; i < frames && !quit && host.isRunning(); ++i) {
            if (replay) {
                PlayerReplay::State state = replay->deliver(host, out);
                // The replay gets its turn before each tick, and any state other than Playing ends
                // the run at once, without ticking or presenting that frame.
                if (state != PlayerReplay::State::Playing) return replayResult(*replay, state);
            }
            auto before = Clock::now();
            host.tick(PlayerHost::kFrame);
            // Overwritten by each tick, so the status line shows the last frame's time alone, and
            // keeps showing it while no frame runs.
            frameMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        }
        if (frames == 0) host.redraw();  // paused: the overlay's changes still show
        window.present(statusLine(host, frameMs, replay));
        log.drain();
        // Paced by the director's frame interval, read each frame: the one the launch set (or any
        // later change) is the one in force.
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(engine::Director::shared().getAnimationInterval()));
        // If the work took longer than the interval, this moment has passed and the call returns
        // at once. With an interval of 1/60 s and 5 ms of work it sleeps about 11.7 ms.
        std::this_thread::sleep_until(now + frame);
    }
    // A replay whose run ended in the recorded close ends as it does headless.
    if (replay && !host.isRunning()) return replayResult(*replay, PlayerReplay::State::Finished);
    // Closing the window in the middle of a replay also ends here, with the host still running:
    // the exit code is 0 and no "replayed" line is printed.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parseArgs(argc, argv, a)) {
        usage();
        return 2;
    }
    // build/bin/wheelora-player: the defaults are beside bin/, named without "..".
    const std::string bin = programFolder();
    // Cuts the last folder off the program's own: /x/build/bin gives /x/build, and the defaults
    // become /x/build/assets and /x/build/player-data.
    const std::string build = bin.substr(0, bin.rfind('/'));
    PlayerHost::Options o;
    o.assetDir = a.assets.empty() ? build + "/assets" : a.assets;
    o.dataDir = a.data.empty() ? build + "/player-data" : a.data;
    o.videoSeconds = a.videoSeconds;
    o.seed = a.seed;
    // The pack is checked before the replay is read, a folder made or the host built, so a wrong
    // --assets leaves nothing behind.
    const std::string packProblem = PlayerHost::assetPackProblem(o.assetDir);
    if (!packProblem.empty()) {
        std::fprintf(stderr, "wheelora-player: the asset pack %s: %s\n", o.assetDir.c_str(),
                     packProblem.c_str());
        return 2;
    }
    std::optional<PlayerReplay> replay;
    if (!a.replay.empty()) {
        // a.seed is tested for being present, not for its value, so --seed 0 is refused here too.
        if (!a.open.empty() || !a.script.empty() || a.seed) {
            std::fprintf(stderr,
                         "wheelora-player: --replay plays the recorded run as it was; it takes no "
                         "--open, --script or --seed\n");
            return 2;
        }
        std::string error;
        replay = PlayerReplay::load(a.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "wheelora-player: %s\n", error.c_str());
            return 2;
        }
        if (!replay->isComplete())
            std::fprintf(stderr,
                         "wheelora-player: %s has no end line (the run was killed); it plays "
                         "to its last frame, %ld\n",
                         a.replay.c_str(), replay->endFrame());
        // The recorded values replace the options set above, so --video-seconds has no effect on a
        // replay. The size has to be in place before the host is built, since the window and the
        // offscreen context take theirs from the host's options.
        o.seed = replay->header().seed;
        o.width = replay->header().width;
        o.height = replay->header().height;
        o.videoSeconds = replay->header().videoSeconds;
    }
    // A missing data folder is reported but does not end the run, unlike an output folder that
    // cannot be made.
    if (!makeFolder(o.dataDir))
        std::fprintf(stderr, "wheelora-player: no data folder %s\n", o.dataDir.c_str());
    // Every run is recorded, except a replay, which keeps the record it plays.
    if (!replay) o.recordPath = o.dataDir + "/run.jsonl";
    registerRendererStart();
    PlayerHost host(o);
    host.setReplaying(bool(replay));
    // Points into the optional above, which lives until main returns and so outlasts the run. Null
    // means an ordinary run, and that is how both run functions tell the two apart.
    PlayerReplay* r = replay ? &*replay : nullptr;
    if (a.headless) return runHeadless(host, a, r);
    return runWindow(host, a, r);
}
