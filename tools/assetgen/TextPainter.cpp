#include "TextPainter.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "GlyphPath.h"

namespace assetgen {

namespace {

// Makes a layout for the text with fixed, machine-independent rendering options (no hinting,
// grey antialiasing), so that the pixels are the same on every run.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* ctx = pango_layout_get_context(layout);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(ctx, 72);
    pango_layout_context_changed(layout);

    PangoFontDescription* fd = pango_font_description_new();
    // One family for both scripts: the Latin face first unless the text is Chinese, so mixed
    // text keeps its Latin letters in the Latin face; the CJK face is emboldened to match.
    bool cjk = style.chinese || TextPainter::isChinese(text);
    pango_font_description_set_family(
        fd, cjk ? "WenQuanYi Micro Hei,DejaVu Sans" : "DejaVu Sans,WenQuanYi Micro Hei");
    pango_font_description_set_weight(fd, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (style.maxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The layout at the largest size (down from the style's) whose ink fits the limits; `used` is
// that size.
PangoLayout* fittedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                          double* used = nullptr) {
    double size = style.size;
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (used) *used = size;
        PangoLayout* layout = makeLayout(cr, text, style, size);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        double w = logical.width + style.outlineWidth;
        double h = logical.height;
        bool fits = (style.maxWidth <= 0 || w <= style.maxWidth) &&
                    (style.maxHeight <= 0 || h <= style.maxHeight);
        if (fits || size < 6) return layout;
        g_object_unref(layout);
        size *= 0.93;
    }
    return makeLayout(cr, text, style, size);
}

}  // namespace

double TextPainter::fittedSize(cairo_t* cr, const std::string& text, const TextStyle& style) {
    double size = style.size;
    g_object_unref(fittedLayout(cr, text, style, &size));
    return size;
}

std::vector<std::string> TextPainter::lines(cairo_t* cr, const std::string& text,
                                            const TextStyle& style) {
    PangoLayout* layout = fittedLayout(cr, text, style);
    std::vector<std::string> out;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const PangoLayoutLine* line = static_cast<const PangoLayoutLine*>(l->data);
        std::string s = text.substr(line->start_index, line->length);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
        out.push_back(s);
    }
    g_object_unref(layout);
    return out;
}

std::string TextPainter::breakAtPhrase(const std::string& text) {
    static const char* const marks[] = {". ", "? ", "! ", "，", "、", "；"};
    // Characters, not bytes, measure how even the two lines are.
    auto chars = [](const std::string& s, size_t from, size_t to) {
        size_t n = 0;
        for (size_t i = from; i < to; ++i) n += (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80;
        return n;
    };
    const size_t total = chars(text, 0, text.size());
    size_t best = std::string::npos, bestDiff = total;
    for (const char* m : marks) {
        const std::string mark(m);
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            // A Latin mark keeps its dot on the first line and drops the blank.
            size_t cut = at + (mark.back() == ' ' ? mark.size() - 1 : mark.size());
            if (cut >= text.size()) continue;
            size_t a = chars(text, 0, cut), b = total - a;
            size_t diff = a > b ? a - b : b - a;
            if (diff < bestDiff) {
                bestDiff = diff;
                best = cut;
            }
        }
    }
    if (best == std::string::npos) return text;
    size_t rest = best;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    return text.substr(0, best) + "\n" + text.substr(rest);
}

bool TextPainter::isChinese(const std::string& text) {
    for (unsigned char c : text) {
        // In UTF-8 every byte of a non-ASCII character is 0x80 or more. The unsigned type matters,
        // since a signed char could not pass this test.
        if (c >= 0x80) return true;
    }
    return false;
}

void TextPainter::measure(cairo_t* cr, const std::string& text, const TextStyle& style, double& w,
                          double& h) {
    PangoLayout* layout = fittedLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    w = logical.width + style.outlineWidth;
    h = logical.height;
    g_object_unref(layout);
}

double TextPainter::draw(cairo_t* cr, const std::string& text, double cx, double cy,
                         const TextStyle& style) {
    PangoLayout* layout = fittedLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centre the ink box vertically (fonts carry uneven space above and below the letters) and
    // the logical box horizontally (each line is already centred inside it).
    double x = cx - (logical.x + logical.width / 2.0);
    if (style.maxWidth > 0) x = cx - style.maxWidth / 2.0;
    double y =
        style.centreInk ? cy - (ink.y + ink.height / 2.0) : cy - (logical.y + logical.height / 2.0);
    cairo_save(cr);
    cairo_new_path(cr);
    GlyphPath::append(cr, layout, x, y);
    if (style.outlineWidth > 0) {
        Paint::color(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    Paint::color(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    double h = ink.height;
    g_object_unref(layout);
    return h;
}

}  // namespace assetgen
