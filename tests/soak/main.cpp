// The soak run: the seeded monkey over the whole app, with a watchdog for hangs.
// Usage: wheelora-soak [options] (--help lists them)
// Prints the screens reached, the events run and the events per second; exits 1 on a fault
// (each named with its event and seed: the same seed and count replay it exactly), 2 on a bad
// command line.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "SoakMonkey.h"

namespace {

// Aborts the process when the monkey makes no progress for `seconds`: a hang.
void watch(std::atomic<bool>& done, int seconds, std::uint64_t seed) {
    // Starts below any count of events, so the first poll sees a change and starts the clock.
    long last = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Only a change of the count resets the clock, so the time run() spends before its first
        // event and after its last counts against the limit too. Polling every 200 ms means a hang
        // is noticed up to 200 ms late.
        const long now = SoakMonkey::progress();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(seconds)) {
            std::fprintf(stderr,
                         "soak: hang: no event finished for %d s after event %ld (seed %llu)\n",
                         seconds, now, static_cast<unsigned long long>(seed));
            // The stuck thread cannot be asked to return, so the watchdog ends the whole process
            // from here; main prints no summary then.
            std::abort();
        }
    }
}

const char* const kUsage =
    "Usage: wheelora-soak [options]\n"
    "A seeded monkey plays the whole app through the host's boundary, with a host that calls\n"
    "early, twice, late or never; exits 1 on a fault, 2 on a bad command line.\n"
    "  --seed N          the seed of the run (default 1); a seed and count replay exactly\n"
    "  --events N        how many events to run (default 10000)\n"
    "  --draw-every N    draw a software frame for one step in N (default 16; 1: every step)\n"
    "  --without M,...   host methods the host lacks: playVideo, closeApp, sendAnalyticsMeg,\n"
    "                    or all (the host classes themselves are missing)\n"
    "  --min-screens N   a fault unless at least N screens were reached\n"
    "  --assets DIR      the asset pack (default: the build's)\n"
    "  --data DIR        the writable folder (default: the build's soak-data)\n"
    "  --help            print this and exit\n"
    "WHEELORA_SOAK_ECHO=1 echoes the app's log.\n";

}  // namespace

int main(int argc, char** argv) {
    SoakMonkey::Options o;
    int minScreens = 0;
    // WHEELORA_BINARY_DIR must be a string literal set by the build, as it is joined to the folder
    // name at compile time.
    o.assetDir = WHEELORA_BINARY_DIR "/assets";
    o.dataDir = WHEELORA_BINARY_DIR "/soak-data";
    // Help is looked for in every position before anything else is parsed, so it wins over a bad
    // option elsewhere on the line.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // Every option takes one value, so the arguments are read in pairs; a flag without a value
    // would shift all the pairs after it.
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "wheelora-soak: %s wants a value (--help lists the options)\n",
                         arg.c_str());
            return 2;
        }
        const std::string value = argv[i + 1];
        if (arg == "--seed")
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--events")
            o.events = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--draw-every")
            o.drawEvery = std::atoi(value.c_str());
        else if (arg == "--without") {
            for (std::size_t at = 0; at <= value.size();) {
                // find gives npos, the largest size_t, when no comma is left, and min turns that
                // into the end of the text. For "playVideo,closeApp" (18 characters) the pieces
                // are 0 to 9 and 10 to 18; then at becomes 19 and the loop ends.
                const std::size_t comma = std::min(value.find(',', at), value.size());
                o.absentMethods.insert(value.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (arg == "--min-screens")
            minScreens = std::atoi(value.c_str());
        else if (arg == "--assets")
            o.assetDir = value;
        else if (arg == "--data")
            o.dataDir = value;
        else {
            std::fprintf(stderr, "wheelora-soak: unknown option %s (--help lists the options)\n",
                         arg.c_str());
            return 2;
        }
    }
    ::mkdir(o.dataDir.c_str(), 0755);
    std::atomic<bool> done{false};
    // std::ref is needed because a thread copies its arguments and an atomic cannot be copied. The
    // flag outlives the thread, as main joins it before returning.
    std::thread watchdog(watch, std::ref(done), 60, o.seed);
    SoakMonkey monkey(o);
    const SoakMonkey::Result r = monkey.run();
    // Must come before the join, or the watchdog would go on polling and at last abort a finished
    // run. The join may wait out one 200 ms sleep.
    done = true;
    watchdog.join();

    std::printf(
        "soak seed %llu: %ld events, %ld frames, %d returns to the menu checked, %.1f s, "
        "%.0f events/s\n",
        static_cast<unsigned long long>(o.seed), r.events, r.frames, r.menuChecks, r.seconds,
        r.seconds > 0 ? r.events / r.seconds : 0.0);
    std::printf(
        "host: %ld stories started by the host, %ld story videos asked, %ld never answered\n",
        r.storyStarts, r.storyVideos, r.unanswered);
    std::printf("screens reached (%zu):", r.screens.size());
    for (const std::string& s : r.screens) std::printf(" %s", s.c_str());
    std::printf("\n");
    // Only a note: textures left in the cache do not change the exit code here.
    for (const auto& [screen, n] : r.cachedAtMenu)
        std::printf("note: %d texture(s) of %s still cached at the menu\n", n, screen.c_str());
    if (!o.absentMethods.empty())
        std::printf("log lines for host methods not there: %ld\n", r.missingMethodLines);
    for (const std::string& f : r.faults) std::printf("FAULT %s\n", f.c_str());
    // Checked after the faults are printed, so none is lost to this early return. The size is cast
    // to int to keep the comparison signed; with the default of 0 the check cannot fire.
    if (int(r.screens.size()) < minScreens) {
        std::printf("FAULT only %zu screens reached, %d wanted\n", r.screens.size(), minScreens);
        return 1;
    }
    return r.faults.empty() ? 0 : 1;
}
