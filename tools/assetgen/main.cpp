// wheelora-assetgen: makes the game's asset pack from assets-src/.
//   wheelora-assetgen [--threads N] <assets-src dir> <out dir>
//   wheelora-assetgen --preview <manifest> <pack dir> <out dir>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContactSheet.h"
#include "Generator.h"
#include "Manifest.h"
#include "engine/base/Log.h"

namespace {

// Frees the font and drawing libraries' caches, so that a leak check sees only the program's own.
void releaseLibraryCaches() {
    // The order matters: Pango's font map and cairo's caches can hold fontconfig objects, so they
    // go first and FcFini comes last. cairo also wants no live objects at this point.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

// Returns 0 on success, 1 when loading, previewing or generating fails, and 2 for a wrong number
// of arguments.
int main(int argc, char** argv) {
    // Runs after main has returned, when its locals are already destroyed, and covers every return
    // below.
    std::atexit(releaseLibraryCaches);
    std::string args[4];
    int n = 0;
    // hardware_concurrency may report 0 when the count is unknown, which becomes 1 here; 16 cores
    // are cut to 4.
    int threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    bool preview = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--preview") {
            preview = true;
        } else if (a == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (n < 4) {
            // There is one slot more than the longest command needs, so a surplus argument still
            // raises n and fails the count checks below.
            args[n++] = a;
        }
    }
    if (preview) {
        if (n != 3) {
            std::fprintf(stderr,
                         "usage: wheelora-assetgen --preview <manifest> <pack dir> <out dir>\n");
            return 2;
        }
        assetgen::Manifest m;
        if (!m.load(args[0])) {
            std::fprintf(stderr, "wheelora-assetgen: %s\n", m.error().c_str());
            return 1;
        }
        std::string error;
        if (!assetgen::ContactSheet::writeAll(m, args[1], args[2], error)) {
            std::fprintf(stderr, "wheelora-assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (n != 2) {
        std::fprintf(stderr, "usage: wheelora-assetgen [--threads N] <assets-src dir> <out dir>\n");
        return 2;
    }
    assetgen::Generator gen(args[0], args[1], threads);
    assetgen::GeneratorReport report;
    bool ok = gen.run(report);
    // Errors are printed before ok is tested, so they appear whatever run() returned.
    for (const auto& e : report.errors) std::fprintf(stderr, "wheelora-assetgen: %s\n", e.c_str());
    if (!ok) return 1;
    std::printf(
        "wheelora-assetgen: %d files, %.1f MB in %.1f s on %d threads; largest texture %s %d x "
        "%d\n",
        report.files, report.bytes / 1048576.0, report.seconds, threads,
        report.largestSheet.c_str(), report.largestW, report.largestH);
    return 0;
}
