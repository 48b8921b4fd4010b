/*
 * Checks how the player's script text becomes a list of steps, and what is said when it cannot.
 * Good input is parsed once and the resulting steps are read back by position, with their kind,
 * numbers, names and source line. Bad input runs through a table of short scripts, each paired
 * with the exact message it must give. The last test loads the tour script from the source tree,
 * so a change to the step language that breaks that script shows up here.
 */
#include <gtest/gtest.h>

#include "PlayerScript.h"

namespace {

using Kind = PlayerScriptStep::Kind;

TEST(PlayerScriptTest, ParsesEveryStep) {
    std::string error;
    auto s = PlayerScript::parse(
        "# the tour\n"
        "\n"
        "wait 1.5\n"
        "tap 512 384   # the middle\n"
        "drag 10 20 30 40\n"
        "drag 10 20 30 40 1\n"
        "key enter\n"
        "key 7\n"
        "snapshot main-menu_1\n"
        "describe\n"
        "press 100 200\n"
        "release 300 400\n"
        "open story\n"
        "move 5 6 0.5\n",
        &error);
    ASSERT_TRUE(s) << error;
    const auto& st = s->steps();
    // Fourteen lines of text give twelve steps, as the comment and the blank line make none.
    ASSERT_EQ(st.size(), 12u);
    EXPECT_EQ(st[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(st[0].seconds, 1.5);
    EXPECT_EQ(st[0].line, 3);
    EXPECT_EQ(st[1].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(st[1].x, 512);
    EXPECT_FLOAT_EQ(st[1].y, 384);
    EXPECT_EQ(st[2].kind, Kind::Drag);
    // A drag without a duration takes a quarter of a second; the next step gives its own.
    EXPECT_DOUBLE_EQ(st[2].seconds, 0.25);
    EXPECT_FLOAT_EQ(st[2].y2, 40);
    EXPECT_DOUBLE_EQ(st[3].seconds, 1);
    EXPECT_EQ(st[4].key, "enter");
    // A digit key is kept as text, like the named keys.
    EXPECT_EQ(st[5].key, "7");
    EXPECT_EQ(st[6].name, "main-menu_1");
    EXPECT_EQ(st[7].kind, Kind::Describe);
    EXPECT_EQ(st[8].kind, Kind::Press);
    EXPECT_FLOAT_EQ(st[8].y, 200);
    EXPECT_EQ(st[9].kind, Kind::Release);
    EXPECT_FLOAT_EQ(st[9].x, 300);
    EXPECT_EQ(st[10].kind, Kind::Open);
    EXPECT_EQ(st[10].name, "story");
    EXPECT_EQ(st[11].kind, Kind::Move);
    EXPECT_FLOAT_EQ(st[11].y, 6);
    EXPECT_DOUBLE_EQ(st[11].seconds, 0.5);
}

TEST(PlayerScriptTest, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared whole, so rewording one in the parser means changing it here too. The
    // "nan" row matters because a NaN is neither below zero nor at least zero.
    const Case cases[] = {
        {"wait\n", "line 1: wait takes seconds (>= 0)"},
        {"wait -1\n", "line 1: wait takes seconds (>= 0)"},
        {"wait nan\n", "line 1: wait takes seconds (>= 0)"},
        {"wait 1\ntap 5\n", "line 2: tap takes x y"},
        {"drag 1 2 3\n", "line 1: drag takes x y x2 y2 [seconds]"},
        {"drag 1 2 3 4 x\n", "line 1: drag takes x y x2 y2 [seconds]"},
        {"key volume\n", "line 1: key takes enter, back, menu, up, down, left, right or a digit"},
        {"snapshot ../up\n", "line 1: snapshot takes a name of letters, digits, '-' and '_'"},
        {"snapshot\n", "line 1: snapshot takes a name of letters, digits, '-' and '_'"},
        {"jump 3\n", "line 1: unknown step 'jump'"},
        {"tap 1 2 3\n", "line 1: unexpected '3'"},
        {"press 1\n", "line 1: press takes x y"},
        {"release\n", "line 1: release takes x y"},
        {"move 1\n", "line 1: move takes x y [seconds]"},
        {"move 1 2 -1\n", "line 1: move seconds must be >= 0"},
        {"open attic\n",
         "line 1: open takes a screen: menu, cards, puzzle, town, choose, study, parents, story"},
        {"open\n",
         "line 1: open takes a screen: menu, cards, puzzle, town, choose, study, parents, story"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PlayerScript::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // A file that cannot be read has no line to blame, so this message names the path instead.
    EXPECT_FALSE(PlayerScript::load("/no/such/script", &error));
    EXPECT_EQ(error, "cannot read /no/such/script");
}

TEST(PlayerScriptTest, TheTourScriptParses) {
    std::string error;
    EXPECT_TRUE(
        PlayerScript::load(std::string(WHEELORA_SOURCE_DIR) + "/player/tour.script", &error))
        << error;
}

}  // namespace
