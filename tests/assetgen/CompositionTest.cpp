// How the pictures sit together on the screens: words fit their boards, boards sit beside their
// vehicles without covering another picture, vehicles stand on ground, sentences break cleanly.

#include <pango/pangocairo.h>

#include <algorithm>
#include <map>

#include "Canvas.h"
#include "PackFixture.h"
#include "ScenePainter.h"
#include "TextPainter.h"
#include "UiPainter.h"
#include "engine/assets/Plist.h"

namespace packtest {

using engine::PlistValue;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;

namespace {

// The text checks lay words out with pango in this process: its font map is let go at the end.
class FontRelease : public ::testing::Environment {
  public:
    void TearDown() override { pango_cairo_font_map_set_default(nullptr); }
};
::testing::Environment* const kFontRelease = ::testing::AddGlobalTestEnvironment(new FontRelease);

// A rectangle in design points (y up); empty when x1 <= x0.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const Box& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// The box of a frame's opaque pixels when its sprite stands centred on (cx, cy).
Box inkBox(const SpriteFrame* f, double cx, double cy) {
    const auto& r = f->getRect();
    const auto* t = f->getTexture();
    const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t p = ((static_cast<size_t>(r.origin.y) + y) * t->width() + r.origin.x + x) * 4;
            if (t->pixels()[p + 3] < 32) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return Box();
    return Box{cx - w / 2.0 + x0, cy + h / 2.0 - y1 - 1, cx - w / 2.0 + x1 + 1, cy + h / 2.0 - y0};
}

size_t cjkCount(const std::string& s) {
    // Three-byte UTF-8 characters from U+4E00 (ideographs); punctuation (U+3000, U+FF00) is not
    // counted.
    size_t n = 0;
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xe4 && c <= 0xe9) ++n, i += 2;
    }
    return n;
}

}  // namespace

TEST_F(PackTest, WordsFitTheirBoardsAndLabelsWithAMarginAtOneSize) {
    assetgen::Canvas scratch(8, 8);
    int checked = 0;
    for (const auto& e : manifest().images()) {
        if (e.recipe != "label") continue;
        assetgen::LabelPlan plan;
        if (!assetgen::UiPainter::labelPlan(e.width, e.height, e.args, plan)) continue;
        SCOPED_TRACE(e.name);
        ++checked;
        // The board lies inside its frame.
        EXPECT_GE(plan.x, 0);
        EXPECT_GE(plan.y, 0);
        EXPECT_LE(plan.x + plan.w, e.width);
        EXPECT_LE(plan.y + plan.h, e.height);
        for (const auto& t : plan.texts) {
            if (t.text.empty()) continue;
            SCOPED_TRACE(t.text);
            // Drawn at the size its kind of label gives, not shrunk to squeeze in.
            EXPECT_DOUBLE_EQ(assetgen::TextPainter::fittedSize(scratch.cr(), t.text, t.style),
                             t.style.size);
            double tw, th;
            assetgen::TextPainter::measure(scratch.cr(), t.text, t.style, tw, th);
            const double margin = 3;
            EXPECT_GE(t.cx - tw / 2, plan.x + plan.rim + margin);
            EXPECT_LE(t.cx + tw / 2, plan.x + plan.w - plan.rim - margin);
            EXPECT_GE(t.cy - th / 2, plan.y);
            EXPECT_LE(t.cy + th / 2, plan.y + plan.h);
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(PackTest, SentencesBreakAtPhrasesAndLeaveNoCharacterAlone) {
    assetgen::Canvas scratch(8, 8);
    for (const auto& e : manifest().images()) {
        if (e.recipe != "label" || e.args.str("style") != "card") continue;
        assetgen::LabelPlan plan;
        ASSERT_TRUE(assetgen::UiPainter::labelPlan(e.width, e.height, e.args, plan));
        const auto& t = plan.texts.at(0);
        auto lines = assetgen::TextPainter::lines(scratch.cr(), t.text, t.style);
        SCOPED_TRACE(e.name + ": " + t.text);
        ASSERT_FALSE(lines.empty());
        if (lines.size() == 1) continue;
        size_t shortest = SIZE_MAX, longest = 0;
        for (const auto& l : lines) {
            SCOPED_TRACE(l);
            if (assetgen::TextPainter::isChinese(l)) {
                EXPECT_GE(cjkCount(l), 2u) << "a Chinese character alone on its line";
                shortest = std::min(shortest, cjkCount(l));
                longest = std::max(longest, cjkCount(l));
            } else {
                EXPECT_NE(l.find(' '), std::string::npos) << "a word alone on its line";
                shortest = std::min(shortest, l.size());
                longest = std::max(longest, l.size());
            }
        }
        // Phrases come first; a line still holds at least a third of the longest one.
        EXPECT_LE(longest, 3 * shortest) << "lines out of balance";
    }
    // The break falls on the phrase boundary, whichever script.
    EXPECT_EQ(assetgen::TextPainter::breakAtPhrase("I am a mouse. I go home by bicycle."),
              "I am a mouse.\nI go home by bicycle.");
    EXPECT_EQ(assetgen::TextPainter::breakAtPhrase("我是小老鼠，我骑自行车回家。"),
              "我是小老鼠，\n我骑自行车回家。");
    EXPECT_EQ(assetgen::TextPainter::breakAtPhrase("bicycle"), "bicycle");
}

TEST_F(PackTest, AnimalGameVehiclesStandOnTheGroundOfTheirPlace) {
    // The vehicles' pictures at the points the games place them, on each game's background.
    struct Game {
        const char* background;
        std::vector<std::pair<const char*, std::pair<int, int>>> vehicles;
    };
    const std::vector<Game> games = {
        {"s15bg.jpg",
         {{"VehiclePublicbicycle.png", {306, 528}}, {"VehiclePublicmotorcycle.png", {723, 528}}}},
        {"s16bg.jpg",
         {{"VehiclePubliccar.png", {306, 528}}, {"VehiclePublicmotorcycle.png", {723, 528}}}},
        {"s17bg.jpg",
         {{"VehiclePublicmotorcycle.png", {306, 528}}, {"VehiclePubliccar.png", {723, 528}}}},
        {"s18bg.jpg",
         {{"VehiclePublicbus2.png", {180, 562}},
          {"VehiclePublictrain2.png", {520, 562}},
          {"VehiclePubliccar2.png", {860, 562}}}},
        {"s19bg.jpg",
         {{"VehiclePubliccar2.png", {180, 562}},
          {"VehiclePublicplane2.png", {520, 562}},
          {"VehiclePublicmotorcycle2.png", {860, 562}}}},
        {"s20bg.jpg",
         {{"VehiclePubliccar2.png", {180, 164}},
          {"VehiclePublictrain2.png", {520, 164}},
          {"VehiclePublicbicycle2.png", {860, 164}}}},
    };
    std::map<std::string, std::string> sceneOf;
    for (const auto& e : manifest().images()) sceneOf[e.name] = e.args.str("name");
    for (const auto& g : games) {
        SCOPED_TRACE(g.background);
        const auto mask = assetgen::ScenePainter::groundMask(sceneOf[g.background], 1024, 768);
        for (const auto& v : g.vehicles) {
            SCOPED_TRACE(v.first);
            engine::Texture* t = TextureCache::shared().addImage(v.first);
            ASSERT_NE(t, nullptr);
            const int w = t->width(), h = t->height();
            const auto& px = t->pixels();
            // The lowest opaque row is where the wheels (or the plane's) touch down.
            int bottom = -1;
            for (int y = h - 1; y >= 0 && bottom < 0; --y) {
                for (int x = 0; x < w; ++x) {
                    if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 128) bottom = y;
                }
            }
            ASSERT_GE(bottom, 0);
            // Picture rows from the top: the sprite's top left is at (x - w/2, 768 - (y + h/2)).
            const int left = v.second.first - w / 2, top = 768 - (v.second.second + h / 2);
            int touching = 0, onGround = 0;
            for (int y = bottom - 4; y <= bottom; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] <= 128) continue;
                    ++touching;
                    const int sx = left + x, sy = top + y;
                    if (sx >= 0 && sx < 1024 && sy >= 0 && sy < 768 &&
                        mask[static_cast<size_t>(sy) * 1024 + sx] > 128)
                        ++onGround;
                }
            }
            ASSERT_GT(touching, 0);
            EXPECT_EQ(onGround, touching) << "wheels that stand on nothing";
        }
    }
}

TEST_F(PackTest, TownBoardsSitBesideTheirVehiclesAndCoverNoOtherPicture) {
    ASSERT_TRUE(loadAtlas("smalltown"));
    PlistValue town = engine::Plist::readAsset("standerThing.plist");
    // Every touchable object where it rests, by tag.
    std::map<int, Box> rest;
    std::map<int, std::string> frameOf;
    for (const auto& e : town["smalltownImage"].arrayItems()) {
        int tag = e["tag"].asInt();
        if (!((tag >= 101 && tag <= 112) || (tag >= 5 && tag <= 9))) continue;
        SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName(e["image-h"].asString());
        ASSERT_NE(f, nullptr) << tag;
        rest[tag] = inkBox(f, e["x-h"].asInt(), 768 - e["y-h"].asInt());
        frameOf[tag] = e["image-h"].asString();
    }
    // Resting objects keep apart, so no touch starts two of them.
    for (auto a = rest.begin(); a != rest.end(); ++a) {
        for (auto b = std::next(a); b != rest.end(); ++b) {
            EXPECT_FALSE(a->second.overlaps(b->second)) << "tags " << a->first << " " << a->second
                                                        << " and " << b->first << " " << b->second;
        }
    }
    // Each vehicle's board at the point it appears.
    const std::map<int, std::pair<const char*, std::pair<int, int>>> boards = {
        {101, {"s14trainboard.png", {546, 558}}},   {103, {"s14carboard.png", {169, 400}}},
        {104, {"s14motoboard.png", {779, 611}}},    {105, {"s14busboard.png", {669, 185}}},
        {106, {"s14bicycleboard.png", {779, 225}}}, {107, {"s14planeboard.png", {595, 735}}},
    };
    std::map<int, Box> shown;
    for (const auto& b : boards) {
        SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName(b.second.first);
        ASSERT_NE(f, nullptr) << b.second.first;
        Box box = inkBox(f, b.second.second.first, b.second.second.second);
        SCOPED_TRACE(b.second.first);
        EXPECT_GE(box.x0, 0) << box;
        EXPECT_LE(box.x1, 1024) << box;
        EXPECT_GE(box.y0, 0) << box;
        EXPECT_LE(box.y1, 768) << box;
        for (const auto& r : rest) {
            EXPECT_FALSE(box.overlaps(r.second))
                << "covers tag " << r.first << " " << r.second << " with " << box;
        }
        // Beside its vehicle: its nearest edge within 60 points.
        const Box& v = rest[b.first];
        double gapX = std::max({0.0, v.x0 - box.x1, box.x0 - v.x1});
        double gapY = std::max({0.0, v.y0 - box.y1, box.y0 - v.y1});
        EXPECT_LE(std::max(gapX, gapY), 60) << "far from its vehicle " << v;
        shown[b.first] = box;
    }
    for (auto a = shown.begin(); a != shown.end(); ++a) {
        for (auto b = std::next(a); b != shown.end(); ++b)
            EXPECT_FALSE(a->second.overlaps(b->second)) << a->first << " and " << b->first;
    }
}

}  // namespace packtest
