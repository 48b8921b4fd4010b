/*
 * Checks how a text label picks its font file, measures itself and makes its picture. Creating a
 * label settles the font and the size at once, so those tests never run a frame. The texture
 * appears only after the label is in the scene and step() has drawn it, and the drawing test
 * follows it through redraws and text changes. Log counts show which font substitutions are
 * reported.
 */
#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/assets/Texture.h"
#include "engine/render/FontRasterizer.h"
#include "engine/scene/Label.h"

namespace engine {
namespace {

using testing::NodesTest;

class LabelTest : public NodesTest {};

TEST_F(LabelTest, DeviceFontFallsBackToTheBundledFontAndIsMeasuredWithoutDrawing) {
    Label* label = Label::create("Loading...", "Helvetica-Bold", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontFile(), FontRasterizer::kFallbackFont);
    const Size size = label->getContentSize();
    // DejaVu Sans Bold at 20 points: about 0.7 em per character, one line of about 1.2 em.
    EXPECT_GT(size.width, 80);
    // Ten characters at 0.7 em and 20 points come to about 140 wide, and one line to about 24
    // high.
    EXPECT_LT(size.width, 160);
    EXPECT_GT(size.height, 18);
    EXPECT_LT(size.height, 30);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(label->hasText());
    EXPECT_EQ(label->describeText(), "Loading...");
    EXPECT_EQ(label->getTexture(), nullptr);  // not drawn yet

    // The device fonts the game names are expected substitutions: each has its stand-in of the
    // same weight, and nothing is logged.
    const struct {
        const char* name;
        const char* file;
    } devices[] = {
        {"Helvetica-Bold", FontRasterizer::kFallbackFont},
        {"Helvetica", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"Arial-BoldMT", FontRasterizer::kFallbackFont},
        {"Arial", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    for (const auto& d : devices) {
        EXPECT_EQ(Label::create("x", d.name, 20)->getFontFile(), d.file) << d.name;
        // The quotes around the name keep a search for Helvetica from also matching a line about
        // Helvetica-Bold.
        EXPECT_EQ(Log::count("'" + std::string(d.name) + "'"), 0) << d.name;
    }

    // A missing font is reported once per name (for the whole process), not per label.
    const std::string name =
        "NoSuchFont-" + std::to_string(reinterpret_cast<std::uintptr_t>(label));
    // The label's address in the name makes a clash unlikely when the test repeats in one process,
    // where a fixed name would already be reported and count 0.
    Label::create("one", name, 20);
    Label::create("two", name, 20);
    EXPECT_EQ(Log::count(name), 1);
}

TEST_F(LabelTest, TextTheFontLacksUsesTheCjkFont) {
    Label* label = Label::create("自行车", "Helvetica-Bold", 24);
    EXPECT_EQ(label->getFontFile(), FontRasterizer::kCjkFont);
    // Three characters about one em wide come to 72 points, above the bound of 60.
    EXPECT_GT(label->getContentSize().width, 24 * 2.5f);
    Label* latin = Label::create("bus", "Helvetica-Bold", 24);
    EXPECT_EQ(latin->getFontFile(), FontRasterizer::kFallbackFont);
}

TEST_F(LabelTest, FontAmongTheAssetsIsUsed) {
    writeAsset("fonts/Round.ttf", [] {
        std::string bytes;
        FileUtils::readWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", bytes);
        return bytes;
    }());
    // The name is given without its extension, yet must resolve to the .ttf in the asset folder.
    Label* label = Label::create("abc", "fonts/Round", 16);
    EXPECT_EQ(label->getFontFile(), FileUtils::shared().fullPathForFilename("fonts/Round.ttf"));
}

TEST_F(LabelTest, PictureIsMadeWhenDrawnAndKeptUntilTheTextChanges) {
    Label* label = Label::create("Hi", "Helvetica-Bold", 20);
    label->setColor(Color3B{255, 204, 0});
    label->setPosition(100, 100);
    scene_->addChild(label);
    step();
    Texture* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(backend_.frameQuads().size(), 1u);
    const Quad& q = backend_.frameQuads()[0];
    EXPECT_EQ(q.texture, first);
    EXPECT_EQ(q.color, (Color4B{255, 204, 0, 255}));
    EXPECT_NEAR(q.pos[3].x - q.pos[0].x, label->getContentSize().width, 1e-3);
    // The centre anchor puts the left edge half a width left of x = 100.
    EXPECT_NEAR(q.pos[0].x, 100 - label->getContentSize().width / 2, 1e-3);
    // The picture holds white text with coverage in its alpha channel.
    int inked = 0;
    // Starts at byte 3 and steps by 4 to read only alpha; each comparison adds 0 or 1.
    for (std::size_t i = 3; i < first->pixels().size(); i += 4) inked += first->pixels()[i] > 128;
    EXPECT_GT(inked, 20);
    step(3);
    EXPECT_EQ(label->getTexture(), first);

    const float narrow = label->getContentSize().width;
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, narrow);
    // The new text is measured immediately, but the old picture is dropped until the next frame
    // draws another.
    EXPECT_EQ(label->getTexture(), nullptr);
    step();
    EXPECT_NE(label->getTexture(), nullptr);

    label->setString("two\nlines");
    // Two lines of about 24 points make 48, while one line stays under 30.
    EXPECT_GT(label->getContentSize().height, 40);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    step();
    EXPECT_TRUE(backend_.frameQuads().empty());
}

}  // namespace
}  // namespace engine
