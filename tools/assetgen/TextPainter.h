#pragma once
// Words on pictures, laid out with pango: English in DejaVu Sans Bold, Chinese in WenQuanYi Micro
// Hei. Text is filled and outlined so that it reads on any background.

#include <cairo.h>

#include <string>

#include "Paint.h"

namespace assetgen {

struct TextStyle {
    double size = 40;  // pixel size of the font before any shrinking
    Rgb fill = Paint::hex(0xffffff);
    Rgb outline = Paint::ink();
    double outlineWidth = 0;  // 0: no outline
    bool chinese = false;     // use the CJK font
    double maxWidth = 0;      // wrap (and shrink if a word still does not fit) at this width
    double maxHeight = 0;     // shrink until the block fits this height
};

class TextPainter {
  public:
    // Draws text centred on (cx, cy). Returns the height of the drawn block.
    static double draw(cairo_t* cr, const std::string& text, double cx, double cy,
                       const TextStyle& style);
    // The width and height the text would take with that style (after wrapping and shrinking).
    static void measure(cairo_t* cr, const std::string& text, const TextStyle& style, double& w,
                        double& h);
    // True when the text holds a character outside ASCII (then the CJK font is used).
    static bool isChinese(const std::string& text);
};

}  // namespace assetgen
