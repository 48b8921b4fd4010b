// The generator's parts that replace library code whose floating point differs by architecture:
// the MP3 writer (fixed point), the glyph outlines and the glow. Each must still give what the
// library gave, within rounding, and whole files.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "AudioWriter.h"
#include "GlyphPath.h"
#include "Paint.h"
#include "engine/audio/SoundFileCheck.h"

// Fontconfig keeps the font patterns that pango's font loading made for the process's whole life;
// the leak checker of the sanitizer build is told so (a hook it reads; nothing otherwise).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;
using assetgen::AudioWriter;
using assetgen::GlyphPath;
using assetgen::Paint;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("wheelora-" + std::to_string(::getpid()) + "-" + name);
}

TEST(AudioWriterTest, EveryLengthGivesWholeMpegFramesThatTheAppAccepts) {
    // Lengths around the encoder's frame of 576 samples: the last frame is padded by the writer.
    for (size_t count : {size_t(1), size_t(575), size_t(576), size_t(577), size_t(22050)}) {
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05) + (i % 7) * 300);
        const fs::path path = scratch("tone.mp3");
        std::string error;
        ASSERT_TRUE(AudioWriter::writeMp3(path.string(), samples, 22050, error)) << error;
        const std::string bytes = readBytes(path);
        EXPECT_EQ(engine::SoundFileCheck::problem(bytes), "") << count << " samples";
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xff);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xfe, 0xf2) << "MPEG-2 layer III";
        fs::remove(path);
    }
}

TEST(AudioWriterTest, RefusesARateTheFormatHasNotNamingTheFile) {
    std::string error;
    EXPECT_FALSE(
        AudioWriter::writeMp3(scratch("odd.mp3").string(), std::vector<int16_t>(100), 7000, error));
    EXPECT_NE(error.find("odd.mp3"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(scratch("odd.mp3")));
}

// Coverage of a filled path on an A8 surface.
std::vector<uint8_t> coverage(int w, int h, const std::function<void(cairo_t*)>& makePath) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    makePath(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::vector<uint8_t> out;
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(cairo_image_surface_get_data(s)[y * stride + x]);
    cairo_surface_destroy(s);
    return out;
}

TEST(GlyphPathTest, OutlinesMatchPangosOwnPathWithinRounding) {
    struct Case {
        const char* text;
        const char* font;
        int wrapWidth;  // 0: one line
    } cases[] = {
        {"bicycle", "DejaVu Sans Bold 40px", 0},
        {"自行车 摩托车", "WenQuanYi Micro Hei 36px", 0},
        {"I am a mouse. I go home by bicycle.", "DejaVu Sans Bold 24px", 300},  // two lines
    };
    const int w = 420, h = 120;
    for (const Case& c : cases) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* probe = cairo_create(s);
        PangoLayout* layout = pango_cairo_create_layout(probe);
        // The words' options: unhinted outlines, as the generator draws them.
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
        cairo_font_options_destroy(fo);
        pango_layout_context_changed(layout);
        PangoFontDescription* fd = pango_font_description_from_string(c.font);
        pango_layout_set_font_description(layout, fd);
        pango_font_description_free(fd);
        if (c.wrapWidth) {
            pango_layout_set_width(layout, c.wrapWidth * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        }
        pango_layout_set_text(layout, c.text, -1);
        const double x = 12.25, y = 7.5;
        std::vector<uint8_t> ours =
            coverage(w, h, [&](cairo_t* cr) { GlyphPath::append(cr, layout, x, y); });
        std::vector<uint8_t> theirs = coverage(w, h, [&](cairo_t* cr) {
            cairo_move_to(cr, x, y);
            pango_cairo_layout_path(cr, layout);
        });
        long inked = 0, apart = 0;
        int largest = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            inked += theirs[i];
            const int d = std::abs(int(ours[i]) - int(theirs[i]));
            apart += d;
            largest = std::max(largest, d);
        }
        EXPECT_GT(inked, 255L * 200) << c.text << ": nothing drawn";
        // FreeType hands cairo outlines rounded to 1/64 pixel, and cairo flattens curves to within
        // 0.1 pixel: an edge may move that much (26 levels of 255), the letters no more.
        EXPECT_LE(largest, 32) << c.text;
        EXPECT_LT(apart, inked / 200) << c.text;
        g_object_unref(layout);
        cairo_destroy(probe);
        cairo_surface_destroy(s);
    }
}

TEST(PaintTest, TheGlowIsCairosRadialGradientWithinRoundingUnderAMatrixAndAClip) {
    const int w = 200, h = 140;
    auto draw = [&](bool ours) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_rectangle(cr, 0, 0, 150, h);  // the right part stays untouched
        cairo_clip(cr);
        cairo_translate(cr, 20, 10);
        cairo_scale(cr, 1.5, 0.75);
        const double cx = 60, cy = 80, rx = 50, ry = 70;
        const assetgen::Rgb c = Paint::hex(0xfff7a0);
        if (ours) {
            Paint::glow(cr, cx, cy, rx, ry, c, 0.9);
        } else {  // what the glow was: cairo's radial gradient in the ellipse
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 0.55, c.r, c.g, c.b, 0.9 * 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::vector<uint8_t> px(
            cairo_image_surface_get_data(s),
            cairo_image_surface_get_data(s) + h * cairo_image_surface_get_stride(s));
        cairo_surface_destroy(s);
        return px;
    };
    const std::vector<uint8_t> ours = draw(true), theirs = draw(false);
    ASSERT_EQ(ours.size(), theirs.size());
    int largest = 0;
    long opaque = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        largest = std::max(largest, std::abs(int(ours[i]) - int(theirs[i])));
        if (i % 4 == 3) opaque += ours[i];
    }
    EXPECT_LE(largest, 3);
    EXPECT_GT(opaque, 255L * 2000) << "the glow drew next to nothing";
    const int stride = w * 4;
    EXPECT_EQ(ours[70 * stride + 170 * 4 + 3], 0) << "outside the clip";
}

}  // namespace
