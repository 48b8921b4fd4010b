#pragma once
// Words on pictures, laid out with pango in one type family: DejaVu Sans for the Latin letters with
// WenQuanYi Micro Hei for the Chinese (each falls back to the other), both in one weight: bold for
// labels, boards and headings, regular for running text. Text is filled and outlined so that it
// reads on any background.

#include <cairo.h>

#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

struct TextStyle {
    double size = 40;  // pixel size of the font before any shrinking
    Rgb fill = Paint::hex(0xffffff);
    Rgb outline = Paint::ink();
    double outlineWidth = 0;  // 0: no outline
    bool chinese = false;     // use the CJK font first
    bool bold = true;         // labels and headings; running text is regular
    bool centreInk = true;    // centre the letters' ink on cy; false: one baseline for a size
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
    // The font size the text is drawn at with that style (the style's size, or smaller when the
    // text had to shrink to fit its limits).
    static double fittedSize(cairo_t* cr, const std::string& text, const TextStyle& style);
    // The lines the text is laid out in with that style, in order.
    static std::vector<std::string> lines(cairo_t* cr, const std::string& text,
                                          const TextStyle& style);
    // The text with a line break at the phrase boundary (after ". ", "? ", "! ", "，", "、",
    // "；") that gives the two most even lines; the text as it is when it has no such boundary.
    static std::string breakAtPhrase(const std::string& text);
    // True when the text holds a character outside ASCII (then the CJK font is used first).
    static bool isChinese(const std::string& text);
};

}  // namespace assetgen
