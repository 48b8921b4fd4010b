/*
 * Turns small pictures written as text into packed 32-bit pixels and checks the largest fully
 * opaque rectangle found in them, first over whole pictures, then over part of a wider sheet and
 * over empty input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/OpaqueInterior.h"

namespace engine {
namespace {

// Pictures drawn as text: '#' opaque, '.' clear, '+' translucent; one string a row.
std::vector<std::uint32_t> picture(const std::vector<std::string>& rows) {
    std::vector<std::uint32_t> px;
    // Both drawn marks share one colour, so only the top byte, alpha, tells opaque from
    // translucent.
    for (const std::string& r : rows)
        for (char c : r) px.push_back(c == '#' ? 0xff102030u : c == '+' ? 0x80102030u : 0u);
    return px;
}

TEST(OpaqueInteriorTest, FindsTheLargestFullyOpaqueRectangle) {
    using Box = OpaqueInterior::Box;
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        // Left, top, width, height: the wide band wins with 5 x 1 = 5 pixels over the column's 1 x
        // 4. Of two equal 2 x 2 blocks, the left one is expected.
        Box want;
    } cases[] = {
        {"all opaque", {"###", "###"}, Box{0, 0, 3, 2}},
        {"nothing opaque", {"...", "+++"}, Box{}},
        {"a soft border", {"+++++", "+###+", "+###+", "+++++"}, Box{1, 1, 3, 2}},
        {"a wide band beats a tall one", {"#....", "#####", "#....", "#...."}, Box{0, 1, 5, 1}},
        {"a hole splits the picture", {"######", "###.##", "######"}, Box{0, 0, 3, 3}},
        {"rounded corners", {".####.", "######", "######", ".####."}, Box{1, 0, 4, 4}},
        {"translucent is not opaque", {"##+##", "##+##"}, Box{0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> px = picture(c.rows);
        // The first row sets the width, so a case's rows must be equally long.
        const int w = int(c.rows[0].size()), h = int(c.rows.size());
        EXPECT_EQ(OpaqueInterior::find(px.data(), w, w, h), c.want);
    }
}

TEST(OpaqueInteriorTest, ReadsOnlyItsRectangleOfALargerSheet) {
    // The right half of a sheet whose left half is opaque: rows are a whole sheet's row apart.
    const std::vector<std::uint32_t> sheet = picture({"###.##", "###+##", "###.##"});
    // The box counts from the rectangle's own corner: its x of 1 is sheet column 4.
    EXPECT_EQ(OpaqueInterior::find(sheet.data() + 3, 6, 3, 3), (OpaqueInterior::Box{1, 0, 2, 3}));
    EXPECT_EQ(OpaqueInterior::find(nullptr, 6, 3, 3), OpaqueInterior::Box{});
    EXPECT_EQ(OpaqueInterior::find(sheet.data(), 6, 0, 3), OpaqueInterior::Box{});
}

}  // namespace
}  // namespace engine
