#pragma once
// Turns text into pictures with SDL_ttf, for labels. SDL_ttf stays inside the source file, so
// everything that uses labels builds and runs headless.
//
// Fonts are found by name: an asset file with that name (or the name plus ".ttf" or ".otf"), an
// absolute path to a font file, or else the bundled DejaVu Sans Bold. Text with a character the
// chosen font lacks but the bundled CJK font (WenQuanYi Micro Hei) has is drawn with that font.
// Measuring needs no renderer and no display. Open fonts stay cached for the whole process.

#include <string>

#include "engine/base/Size.h"

namespace engine {

class Texture;

class FontRasterizer {
  public:
    // The bundled fonts (Debian's fonts-dejavu-core and fonts-wqy-microhei).
    static const char* const kFallbackFont;
    static const char* const kCjkFont;

    // The font file to draw text with under the given font name (see the top of this file).
    // Returns "" when not even the bundled fonts can be opened (logged once).
    static std::string resolveFont(const std::string& fontName, const std::string& text);
    // The size in points of text drawn with the font file at the size (lines split at '\n').
    // Returns false and a zero size when the font cannot be opened; empty text is 0 x 0.
    static bool measure(const std::string& text, const std::string& fontPath, float fontSize,
                        Size& out);
    // White text on a transparent background (straight alpha), lines centred; null for empty
    // text, and null with a log line naming the font when it cannot be opened or drawn.
    // The texture is autoreleased and named after the text.
    static Texture* rasterize(const std::string& text, const std::string& fontPath, float fontSize);
};

}  // namespace engine
