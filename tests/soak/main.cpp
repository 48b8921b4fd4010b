// The soak run: the seeded monkey over the whole app, with a watchdog for hangs.
// Usage: wheelora-soak [--seed N] [--events N] [--draw-every N] [--assets DIR] [--data DIR]
//                     [--without METHOD,...] [--min-screens N]
// Prints the screens reached, the events run and the events per second; exits 1 on a fault
// (each named with its event and seed: the same seed and count replay it exactly).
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
    long last = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = SoakMonkey::progress();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(seconds)) {
            std::fprintf(stderr,
                         "soak: hang: no event finished for %d s after event %ld (seed %llu)\n",
                         seconds, now, static_cast<unsigned long long>(seed));
            std::abort();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SoakMonkey::Options o;
    int minScreens = 0;
    o.assetDir = WHEELORA_BINARY_DIR "/assets";
    o.dataDir = WHEELORA_BINARY_DIR "/soak-data";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--seed")
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--events")
            o.events = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--draw-every")
            o.drawEvery = std::atoi(value.c_str());
        else if (arg == "--without") {
            for (std::size_t at = 0; at <= value.size();) {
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
            std::fprintf(stderr, "wheelora-soak: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    ::mkdir(o.dataDir.c_str(), 0755);
    std::atomic<bool> done{false};
    std::thread watchdog(watch, std::ref(done), 60, o.seed);
    SoakMonkey monkey(o);
    const SoakMonkey::Result r = monkey.run();
    done = true;
    watchdog.join();

    std::printf(
        "soak seed %llu: %ld events, %ld frames, %d returns to the menu checked, %.1f s, "
        "%.0f events/s\n",
        static_cast<unsigned long long>(o.seed), r.events, r.frames, r.menuChecks, r.seconds,
        r.seconds > 0 ? r.events / r.seconds : 0.0);
    std::printf("screens reached (%zu):", r.screens.size());
    for (const std::string& s : r.screens) std::printf(" %s", s.c_str());
    std::printf("\n");
    for (const auto& [screen, n] : r.cachedAtMenu)
        std::printf("note: %d texture(s) of %s still cached at the menu\n", n, screen.c_str());
    if (!o.absentMethods.empty())
        std::printf("log lines for host methods not there: %ld\n", r.missingMethodLines);
    for (const std::string& f : r.faults) std::printf("FAULT %s\n", f.c_str());
    if (int(r.screens.size()) < minScreens) {
        std::printf("FAULT only %zu screens reached, %d wanted\n", r.screens.size(), minScreens);
        return 1;
    }
    return r.faults.empty() ? 0 : 1;
}
