// Compares screenshots pixel by pixel, channel by channel (alpha included):
//   wheelora-pixeldiff [--tolerance N] [--allow PERCENT] BEFORE AFTER
// BEFORE and AFTER are two PNG files, or two folders whose PNG files are paired by name. Prints one
// line per pair (pixels differing at all, pixels over the tolerance, the largest difference) and
// exits 0 when no pixel differs by more than the tolerance (default 4 of 255), 1 when one does
// or a picture is missing or of another size, 2 on wrong usage. --allow lets that share of each
// picture's pixels (default 0) be over the tolerance: two renderers that place the edges of
// scaled and turned pictures a pixel apart. The last line gives the largest difference of all.

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
};

bool load(const std::string& path, Picture& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(std::size_t(c->w) * std::size_t(c->h) * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(out.rgba.data() + std::size_t(y) * std::size_t(c->w) * 4,
                    static_cast<Uint8*>(c->pixels) + std::size_t(y) * std::size_t(c->pitch),
                    std::size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> pngsIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Compares one pair and prints its line; false when it is over the tolerance or unreadable.
bool comparePair(const std::string& name, const std::string& a, const std::string& b, int tolerance,
                 double allowPercent, int& worst) {
    Picture pa, pb;
    if (!load(a, pa) || !load(b, pb)) {
        std::printf("%-36s cannot read %s\n", name.c_str(), pa.w ? b.c_str() : a.c_str());
        return false;
    }
    if (pa.w != pb.w || pa.h != pb.h) {
        std::printf("%-36s size %d x %d against %d x %d\n", name.c_str(), pa.w, pa.h, pb.w, pb.h);
        return false;
    }
    long differing = 0, over = 0;
    int largest = 0;
    for (std::size_t i = 0; i < pa.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa.rgba[i + c] - pb.rgba[i + c]));
        differing += d > 0;
        over += d > tolerance;
        largest = std::max(largest, d);
    }
    const double total = double(pa.w) * double(pa.h);
    std::printf("%-36s %8ld differ (%.2f %%), %8ld over %d, largest %3d\n", name.c_str(), differing,
                100.0 * double(differing) / total, over, tolerance, largest);
    worst = std::max(worst, largest);
    return double(over) <= allowPercent / 100.0 * total;
}

}  // namespace

int main(int argc, char** argv) {
    int tolerance = 4;
    double allow = 0;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc)
            tolerance = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--allow") == 0 && i + 1 < argc)
            allow = std::atof(argv[++i]);
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() != 2 || tolerance < 0 || !(allow >= 0 && allow <= 100)) {
        std::fprintf(stderr,
                     "usage: wheelora-pixeldiff [--tolerance N] [--allow PERCENT] BEFORE AFTER\n");
        return 2;
    }
    int worst = 0;
    bool ok = true;
    if (isFolder(paths[0]) && isFolder(paths[1])) {
        const std::vector<std::string> before = pngsIn(paths[0]), after = pngsIn(paths[1]);
        for (const std::string& n : before) {
            if (!std::binary_search(after.begin(), after.end(), n)) {
                std::printf("%-36s missing in %s\n", n.c_str(), paths[1].c_str());
                ok = false;
                continue;
            }
            ok = comparePair(n, paths[0] + "/" + n, paths[1] + "/" + n, tolerance, allow, worst) &&
                 ok;
        }
        for (const std::string& n : after)
            if (!std::binary_search(before.begin(), before.end(), n)) {
                std::printf("%-36s missing in %s\n", n.c_str(), paths[0].c_str());
                ok = false;
            }
    } else {
        ok = comparePair(paths[1], paths[0], paths[1], tolerance, allow, worst);
    }
    std::printf("largest difference %d\n", worst);
    std::printf(
        ok ? (allow > 0 ? "every picture within the tolerance\n" : "no pixel over the tolerance\n")
           : "pictures differ over the tolerance\n");
    return ok ? 0 : 1;
}
