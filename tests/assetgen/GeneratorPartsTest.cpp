// The generator's own parts: the manifest reader, the shelf packer, the layout tables.

#include <gtest/gtest.h>

#include "LayoutWriter.h"
#include "Manifest.h"
#include "ShelfPacker.h"

namespace {

using assetgen::LayoutWriter;
using assetgen::Manifest;
using assetgen::PackItem;
using assetgen::ShelfPacker;

// One manifest with each kind of image line. The frames line stands for three images, named by the
// word, a number from 1 and .png.
TEST(ManifestTest, ExpandsNumberedFramesAndKeepsQuotedWords) {
    Manifest m;
    ASSERT_TRUE(
        m.parse("picture a.png 10x20 ui name=x   # comment\n"
                "atlas sheet\n"
                "frames walk 3 8x8 animal kind=dog text=\"two words\"\n"
                "frame extra.png auto puzzle key=k\n"
                "sound s.mp3 speak voice=cmn text=\"自行车 # not a comment\"\n",
                "test"))
        << m.error();
    // One picture, three numbered frames and one single frame make five, in the order of the
    // lines. The picture stands before the atlas line, so its atlas name is empty.
    ASSERT_EQ(m.images().size(), 5u);
    EXPECT_EQ(m.images()[0].atlas, "");
    EXPECT_EQ(m.images()[1].name, "walk1.png");
    EXPECT_EQ(m.images()[3].name, "walk3.png");
    EXPECT_EQ(m.images()[3].index, 3);
    EXPECT_EQ(m.images()[3].count, 3);
    EXPECT_EQ(m.images()[3].args.str("text"), "two words");
    EXPECT_EQ(m.images()[4].width, 0);  // auto
    ASSERT_EQ(m.atlases().size(), 1u);
    // The atlas holds the three walk frames and extra.png. Only the frames line makes a sequence.
    EXPECT_EQ(m.atlases()[0].frames.size(), 4u);
    ASSERT_EQ(m.sequences().size(), 1u);
    EXPECT_EQ(m.sequences()[0].count, 3);
    // A # inside quotes is part of the text, while the one on the first line starts a comment.
    EXPECT_EQ(m.sounds()[0].args.str("text"), "自行车 # not a comment");
}

// Each text is wrong in one way, and why is a piece of the message expected for it. Among the
// cases are a missing kind, a zero width, a frame count of 0, a name used twice, even by a picture
// and a sound, and a row value of 9 outside 1..6.
TEST(ManifestTest, RefusesMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"picture a.png 10x20\n", "picture NAME"},
        {"picture a.png 0x20 ui\n", "picture NAME"},
        {"frame a.png 10x10 ui\n", "outside an atlas"},
        {"atlas s\nframes a 0 10x10 ui\n", "frame count"},
        {"atlas s\nframe a.png 10x10 ui\nframe a.png 10x10 ui\n", "twice"},
        {"picture a.png 1x1 ui\nsound a.png effect\n", "twice"},
        {"layout x.plist\n", "source="},
        {"list a b\n", "list PATH"},
        {"bogus line\n", "unknown line kind"},
        {"puzzle k vehicle=car atlas=a size=10x10 rows=2,9\n", "1..6"},
    };
    for (const auto& c : cases) {
        Manifest m;
        EXPECT_FALSE(m.parse(c.text, "t")) << c.text;
        EXPECT_NE(m.error().find(c.why), std::string::npos) << c.text << " -> " << m.error();
        // The message has to begin with the name handed to parse, here t, and a colon.
        EXPECT_EQ(m.error().rfind("t:", 0), 0u) << m.error();
    }
}

TEST(ShelfPackerTest, PlacesEveryItemInsideTheSheetWithoutOverlap) {
    std::vector<PackItem> items;
    // The multiplications spread the sizes without a random source, so each run packs the same
    // items: widths stay within 20..319 and heights within 10..209. The wide item adds a very
    // different shape.
    for (int i = 0; i < 60; ++i) {
        items.push_back(
            PackItem{"f" + std::to_string(i), 20 + (i * 37) % 300, 10 + (i * 53) % 200, 0, 0});
    }
    items.push_back(PackItem{"wide", 1500, 40, 0, 0});
    int w = 0, h = 0;
    ASSERT_TRUE(ShelfPacker::pack(items, w, h));
    EXPECT_LE(w, ShelfPacker::kMaxSide);
    EXPECT_LE(h, ShelfPacker::kMaxSide);
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& a = items[i];
        EXPECT_GE(a.x, ShelfPacker::kPadding);
        EXPECT_GE(a.y, ShelfPacker::kPadding);
        EXPECT_LE(a.x + a.w + ShelfPacker::kPadding, w) << a.name;
        EXPECT_LE(a.y + a.h + ShelfPacker::kPadding, h) << a.name;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const PackItem& b = items[j];
            // Two items are apart when one ends at least the padding before the other begins,
            // along either axis. One of the four directions is enough.
            bool apart = a.x + a.w + ShelfPacker::kPadding <= b.x ||
                         b.x + b.w + ShelfPacker::kPadding <= a.x ||
                         a.y + a.h + ShelfPacker::kPadding <= b.y ||
                         b.y + b.h + ShelfPacker::kPadding <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    // The same items in another order land in the same places.
    std::vector<PackItem> again(items.rbegin(), items.rend());
    int w2 = 0, h2 = 0;
    ASSERT_TRUE(ShelfPacker::pack(again, w2, h2));
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
    // The copy is reversed, so its last item is f0, the first of items. The comparison relies on
    // pack filling in the places without changing the order of the vector.
    EXPECT_EQ(again.back().x, items.front().x);
    EXPECT_EQ(again.back().y, items.front().y);
}

TEST(ShelfPackerTest, RefusesWhatDoesNotFitTheLargestSheet) {
    // One item is too wide by itself. The five others are refused as a group: together they cover
    // 5 x 1000 x 900 = 4,500,000 pixels.
    std::vector<PackItem> tooWide{PackItem{"a", 2047, 10, 0, 0}};
    std::vector<PackItem> tooMany;
    for (int i = 0; i < 5; ++i)
        tooMany.push_back(PackItem{"b" + std::to_string(i), 1000, 900, 0, 0});
    int w, h;
    EXPECT_FALSE(ShelfPacker::pack(tooWide, w, h));
    EXPECT_FALSE(ShelfPacker::pack(tooMany, w, h));
}

TEST(LayoutTableTest, BuildsArraysOfTextValuedDictionaries) {
    engine::PlistValue v;
    std::string error;
    ASSERT_TRUE(
        LayoutWriter::parseTable("# menu\narray one\nentry tag=3 x-hd=-200 image-h=a.png\n"
                                 "entry tag=4\narray two\n",
                                 "t", v, error))
        << error;
    ASSERT_EQ(v["one"].size(), 2u);
    // Table values are kept as text even when they look like numbers; asInt converts them on
    // reading, as with -200 below.
    EXPECT_TRUE(v["one"][0]["tag"].isString());
    EXPECT_EQ(v["one"][0]["x-hd"].asInt(), -200);
    EXPECT_EQ(v["one"][0]["image-h"].asString(), "a.png");
    // An array line without entries still gives an array, of size 0, and not a missing key.
    EXPECT_TRUE(v["two"].isArray());
    EXPECT_EQ(v["two"].size(), 0u);
    // An entry needs an array line before it, and a word after entry needs an equals sign. The
    // messages name the faulty line, 1 here and 2 in the next case.
    EXPECT_FALSE(LayoutWriter::parseTable("entry tag=1\n", "t", v, error));
    EXPECT_NE(error.find("t:1"), std::string::npos);
    EXPECT_FALSE(LayoutWriter::parseTable("array a\nentry novalue\n", "t", v, error));
    EXPECT_NE(error.find("t:2"), std::string::npos);
}

}  // namespace
