/*
 * Turns label text into white RGBA textures with SDL_ttf, and chooses and measures the font for
 * it. A caller gets a font path from resolveFont, then hands that path and a size to measure or
 * rasterize; rasterize calls measure itself, so both agree on the size of the picture. All three
 * take their fonts from openFont, whose static cache owns the TTF_Font pointers, and which starts
 * SDL_ttf through ttfReady when first used. Text is UTF-8 and is split at newlines only, with no
 * wrapping.
 */
#include "engine/render/FontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"

namespace engine {

const char* const FontRasterizer::kFallbackFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// resolveFont turns to this font when the chosen one lacks a glyph of the text, or when no other
// font opens.
const char* const FontRasterizer::kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

namespace {

// stat follows symbolic links, so a link to a font file passes while a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Starts SDL_ttf at most once per process. A failure is remembered too, so later calls return
// false without another attempt or log line.
bool ttfReady() {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) {
        if (TTF_WasInit() || TTF_Init() == 0) {
            state = 1;
        } else {
            state = -1;
            log("FontRasterizer: SDL_ttf cannot start: %s", TTF_GetError());
        }
    }
    return state == 1;
}

// Rounds to the nearest whole point size: 12.5 gives 13, and 0.3 rounds to 0 and is raised to 1.
// NaN and infinity are caught first because lround has no defined result for them.
int pointSize(float fontSize) {
    if (!std::isfinite(fontSize)) return 12;
    return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 1000);
}

// Open fonts by (path, size), kept for the whole process (a handful, and labels redraw often)
// and closed at exit.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Paths whose failure has been logged. The size is not part of the entry, so one bad path
    // gives one line whatever sizes are asked for.
    std::set<std::string> reported;
    ~FontCache() {
        // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
        for (auto& entry : fonts) TTF_CloseFont(entry.second);
        if (!fonts.empty()) TTF_Quit();
    }
};

// The returned font belongs to the cache, so callers must not close it. Null means SDL_ttf or the
// file could not be opened; a failed open is not cached, so the next call tries the file again.
TTF_Font* openFont(const std::string& path, int size) {
    static FontCache cache;
    if (!ttfReady()) return nullptr;
    auto key = std::make_pair(path, size);
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font && cache.reported.insert(path).second)
        log("FontRasterizer: cannot open font %s: %s", path.c_str(), TTF_GetError());
    if (font) cache.fonts[key] = font;
    return font;
}

// Decodes one UTF-8 code point at i, advancing i; malformed bytes give U+FFFD.
Uint32 nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must ensure i < s.size(); this byte is read without a check.
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0) return 0xFFFD;
    // The shift leaves the payload bits of the lead byte. For E4 B8 AD, extra is 2 and the mask
    // 0x0F, so cp goes 0x4, 0x138, 0x4E2D.
    Uint32 cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is left unread, so the next call starts with it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// True when the font has a glyph for every printable character of the text.
bool coversText(TTF_Font* font, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        Uint32 cp = nextCodePoint(text, i);
        // Control characters, the newline among them, need no glyph and must not make a font look
        // incomplete.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// Gives one more line than there are newlines: "a\n\nb" becomes "a", "" and "b", and an empty text
// one empty line. The result is therefore never empty, which measure relies on for lines.size() -
// 1.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The device fonts the game names (a device has them, the pack does not), each with the font
// drawn in its place.
struct DeviceFont {
    const char* name;
    const char* path;
};
const DeviceFont kDeviceFonts[] = {
    {"Helvetica-Bold", FontRasterizer::kFallbackFont},
    {"Helvetica", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Arial-BoldMT", FontRasterizer::kFallbackFont},
    {"Arial", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

}  // namespace

std::string FontRasterizer::resolveFont(const std::string& fontName, const std::string& text) {
    std::string path;
    if (!fontName.empty() && fontName[0] == '/') {
        if (isRegularFile(fontName)) path = fontName;
    } else if (!fontName.empty() && !FileUtils::isRefusedName(fontName)) {
        FileUtils& files = FileUtils::shared();
        // The name as given wins over the same name with an extension added.
        for (const char* suffix : {"", ".ttf", ".otf"}) {
            std::string name = fontName + suffix;
            if (files.isFileExist(name)) {
                path = files.fullPathForFilename(name);
                break;
            }
        }
    }
    // Device fonts such as "Helvetica-Bold" are not part of the pack: each has its stand-in, an
    // expected substitution that needs no log line.
    for (const DeviceFont& device : kDeviceFonts)
        if (path.empty() && fontName == device.name && isRegularFile(device.path))
            path = device.path;
    if (path.empty()) {
        static std::set<std::string> reported;
        if (reported.insert(fontName).second)
            log("Label: font '%s' not found, drawing with DejaVu Sans Bold", fontName.c_str());
        path = kFallbackFont;
    }
    // Size 16 serves only to test that the file opens and which glyphs it has; measure and
    // rasterize open the real size.
    TTF_Font* font = openFont(path, 16);
    if (!font && path != kFallbackFont) {
        path = kFallbackFont;
        font = openFont(path, 16);
    }
    if (font && coversText(font, text)) return path;
    TTF_Font* cjk = openFont(kCjkFont, 16);
    // The CJK font replaces a working font only if it covers the whole text. When neither does,
    // the requested font stays and some glyphs will be missing.
    if (cjk && (!font || coversText(cjk, text))) return kCjkFont;
    return font ? path : std::string();
}

// Returns false only when the font is unavailable; an empty text succeeds with a zero size.
bool FontRasterizer::measure(const std::string& text, const std::string& fontPath, float fontSize,
                             Size& out) {
    out = Size();
    TTF_Font* font = fontPath.empty() ? nullptr : openFont(fontPath, pointSize(fontSize));
    if (!font) return false;
    if (text.empty()) return true;
    std::vector<std::string> lines = splitLines(text);
    int width = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            width = std::max(width, w);
    }
    // Each line but the last advances by the line skip, and the last adds its full height: 3 lines
    // with skip 20 and height 19 give 2 * 20 + 19 = 59.
    int height = TTF_FontLineSkip(font) * int(lines.size() - 1) + TTF_FontHeight(font);
    out = Size(float(width), float(height));
    return true;
}

Texture* FontRasterizer::rasterize(const std::string& text, const std::string& fontPath,
                                   float fontSize) {
    if (text.empty()) return nullptr;
    TTF_Font* font = fontPath.empty() ? nullptr : openFont(fontPath, pointSize(fontSize));
    if (!font) {
        log("Label: cannot draw \"%s\": font %s unavailable", text.c_str(), fontPath.c_str());
        return nullptr;
    }
    Size size;
    // The result can be ignored: the same path and size were opened just above and now come from
    // the cache.
    measure(text, fontPath, fontSize, size);
    const int width = std::max(1, int(size.width));
    const int height = std::max(1, int(size.height));
    if (width > Texture::kMaxSide || height > Texture::kMaxSide) {
        log("Label: text \"%.40s\" is too large to draw (%d x %d)", text.c_str(), width, height);
        return nullptr;
    }
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4, 0);
    const SDL_Color white = {255, 255, 255, 255};
    std::vector<std::string> lines = splitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, lines[n].c_str(), white);
        if (!drawn) {
            // Only this line is lost; the others are still drawn.
            log("Label: cannot draw \"%s\": %s", text.c_str(), TTF_GetError());
            continue;
        }
        // RGBA32 fixes the byte order as R, G, B, A on every platform, so the copy below can read
        // alpha at offset 3.
        SDL_Surface* line = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        if (!line) continue;
        const int top = int(n) * TTF_FontLineSkip(font);
        // Centres each line in the widest one: a 61 pixel line in a 100 pixel picture starts at
        // 19.
        const int left = (width - line->w) / 2;
        SDL_LockSurface(line);
        for (int y = 0; y < line->h; ++y) {
            int ty = top + y;
            // A rendered line may be larger than its measured box, so pixels outside the buffer
            // are dropped.
            if (ty < 0 || ty >= height) continue;
            const auto* src =
                static_cast<const uint8_t*>(line->pixels) + std::size_t(y) * line->pitch;
            for (int x = 0; x < line->w; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= width) continue;
                uint8_t* dst = &rgba[(std::size_t(ty) * width + tx) * 4];
                // Lines may touch where ascenders meet descenders: keep the stronger coverage.
                if (src[x * 4 + 3] >= dst[3]) std::memcpy(dst, src + x * 4, 4);
            }
        }
        SDL_UnlockSurface(line);
        SDL_FreeSurface(line);
    }
    return Texture::createWithRgba(width, height, std::move(rgba), false, "label:" + text);
}

}  // namespace engine
