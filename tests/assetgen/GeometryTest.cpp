// The sizes and places the screens' hit areas and positions rely on.

#include <cmath>
#include <map>
#include <set>

#include "PackFixture.h"
#include "engine/assets/Plist.h"

namespace packtest {

using engine::PlistValue;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;

namespace {

SpriteFrame* frame(const std::string& name) {
    return SpriteFrameCache::shared().spriteFrameByName(name);
}

// Alpha of the frame's pixel at (x, y) of its rectangle.
int alphaAt(const SpriteFrame* f, int x, int y) {
    // The position is counted inside the frame's rectangle as it is stored, so a turned frame
    // needs turned coordinates. Each pixel has four bytes with alpha last: in a sheet 100 wide,
    // pixel (1, 2) of a frame at (10, 20) is number 22 * 100 + 11 = 2211, and its alpha is byte
    // 8847.
    const auto& r = f->getRect();
    const auto* t = f->getTexture();
    return t
        ->pixels()[((static_cast<size_t>(r.origin.y) + y) * t->width() + r.origin.x + x) * 4 + 3];
}

// With Child added, each key names an array in both LineList.plist and VehicleChild.plist.
const char* kPuzzleKeys[] = {"moto", "bus", "bike", "plane", "car", "train"};

}  // namespace

TEST_F(PackTest, ThePuzzleFocusFrameFallsOnTheTraySlots) {
    engine::Texture* t = TextureCache::shared().addImage("green_focus.png");
    ASSERT_NE(t, nullptr);
    double w = t->width();
    // A texture 640 wide gives 463.2 here and 753.4 below, both within 1 of the slot centres 464
    // and 754. Only the whole widths 640 and 641 pass both checks.
    EXPECT_NEAR(0.48 * w + 174 - 18, 464, 1.0);
    EXPECT_NEAR(0.48 * w + 0.48 * w + 174 - 36 + 1, 754, 1.0);
    // At the puzzle's scale it frames a tray piece of 130 and stays under the picture (y 178).
    EXPECT_GE(0.506 * t->height(), 130);
    // Together with the check above this allows heights from 257 to 308.
    EXPECT_LE(100 + 0.506 * t->height() / 2, 178);
}

// Puts each puzzle together in memory: every big piece is laid at its listed place over the
// shadow, and a counter for each shadow pixel tells how many pieces cover it. Gaps and overlaps
// then show as counts of 0 and of more than 1.
TEST_F(PackTest, PuzzlePiecesFollowTheTagRuleAndTileTheirShadow) {
    PlistValue lines = engine::Plist::readAsset("LineList.plist");
    PlistValue pieces = engine::Plist::readAsset("VehicleChild.plist");
    // For each key, the atlas to load and the name of its shadow frame. The shadow names are
    // listed because they do not follow from the key, as with bike and s12bicycleshadow.png.
    const std::map<std::string, std::pair<std::string, std::string>> atlasOf = {
        {"moto", {"motoImage", "s12motorshadow.png"}},
        {"bus", {"busImage", "s12busshadow.png"}},
        {"bike", {"bikeImage", "s12bicycleshadow.png"}},
        {"plane", {"planeImage", "s12planeshadow.png"}},
        {"car", {"carImage", "s12caeshadow.png"}},
        {"train", {"trainImage", "s12trainshadow.png"}}};
    for (const char* key : kPuzzleKeys) {
        SCOPED_TRACE(key);
        // Drops the frames of the puzzle before, so they cannot stand in for one missing from this
        // atlas.
        SpriteFrameCache::shared().reset();
        ASSERT_TRUE(loadAtlas(atlasOf.at(key).first));
        const PlistValue& la = lines[std::string(key) + "Child"];
        const PlistValue& pa = pieces[std::string(key) + "Child"];
        ASSERT_GE(pa.size(), 4u);
        ASSERT_LE(pa.size(), 6u);
        // The loop below reads both arrays with one index, so unequal lengths must stop the test
        // here.
        ASSERT_EQ(la.size(), pa.size());
        SpriteFrame* shadow = frame(atlasOf.at(key).second);
        ASSERT_NE(shadow, nullptr);
        const int sw = static_cast<int>(shadow->getRect().size.width);
        const int sh = static_cast<int>(shadow->getRect().size.height);
        // Where each shadow pixel is covered by a placed piece.
        std::vector<int> cover(static_cast<size_t>(sw) * sh, 0);
        for (size_t i = 0; i < pa.size(); ++i) {
            SCOPED_TRACE(i);
            // A piece and its outline share the index, so their tags differ by 100: piece 103
            // belongs to outline 3.
            EXPECT_EQ(pa[i]["tag"].asInt(), 101 + static_cast<int>(i));
            EXPECT_EQ(la[i]["tag"].asInt(), 1 + static_cast<int>(i));
            // The piece flies out from its own place, which is its outline's place.
            EXPECT_EQ(pa[i]["x-hd"].asInt(), la[i]["x-hd"].asInt());
            EXPECT_EQ(pa[i]["y-hd"].asInt(), la[i]["y-hd"].asInt());
            SpriteFrame* big = frame(pa[i]["bigImage"].asString());
            SpriteFrame* small = frame(pa[i]["smallImage"].asString());
            SpriteFrame* line = frame(la[i]["lineImage"].asString());
            ASSERT_TRUE(big && small && line);
            // Stored turned 90 degrees clockwise: the upright piece is the outline's size.
            const int w = static_cast<int>(line->getRect().size.width);
            const int h = static_cast<int>(line->getRect().size.height);
            // A piece 200 wide and 120 high when upright is stored 120 wide and 200 high.
            ASSERT_EQ(big->getRect().size.width, h);
            ASSERT_EQ(big->getRect().size.height, w);
            // A tray copy fits its slot, and the remote's test point of every slot falls inside
            // a copy lying there (slot centres 177, 464, 754 at y 99).
            const double uw = small->getRect().size.height, uh = small->getRect().size.width;
            EXPECT_LE(uw, 250);
            EXPECT_LE(uh, 130);
            // Each row holds a test point and then the centre of its slot. The largest distances
            // are 36 across (718 to 754) and 4 up or down, so a copy must be wider than 72 and
            // higher than 8.
            const double tests[3][4] = {
                {168, 103, 177, 99}, {466, 103, 464, 99}, {718, 98.4, 754, 99}};
            for (const auto& t : tests) {
                EXPECT_LT(std::fabs(t[0] - t[2]), uw / 2);
                EXPECT_LT(std::fabs(t[1] - t[3]), uh / 2);
            }
            // Turn the big piece back upright at its place and mark the shadow pixels it covers.
            const int cx = pa[i]["x-hd"].asInt(), cy = 768 - pa[i]["y-hd"].asInt();
            // The piece's upper left corner within the shadow, whose centre lies at (552, 318). A
            // shadow of 400 x 300 and a piece of 100 x 60 centred at (500, 368) give left = 450 -
            // 352 = 98 and top = 468 - 398 = 70.
            const int left = cx - w / 2 - (552 - sw / 2), top = (318 + sh / 2) - (cy + h / 2);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Upright (x, y) was stored at (h - 1 - y, x).
                    if (alphaAt(big, h - 1 - y, x) == 0) continue;
                    // Pixels of a piece that fall outside the shadow's rectangle are not counted,
                    // which also keeps the index inside cover.
                    int px = left + x, py = top + y;
                    if (px >= 0 && py >= 0 && px < sw && py < sh)
                        cover[static_cast<size_t>(py) * sw + px]++;
                }
            }
        }
        // A gap counts only where the shadow is visible, an overlap anywhere in its rectangle.
        // Totals give one message for a puzzle instead of one for each pixel.
        long missing = 0, doubled = 0;
        for (int y = 0; y < sh; ++y) {
            for (int x = 0; x < sw; ++x) {
                int c = cover[static_cast<size_t>(y) * sw + x];
                if (alphaAt(shadow, x, y) > 0 && c == 0) ++missing;
                if (c > 1) ++doubled;
            }
        }
        EXPECT_EQ(missing, 0) << "shadow pixels no piece covers";
        EXPECT_EQ(doubled, 0) << "pixels two pieces cover";
    }
}

TEST_F(PackTest, TownObjectsRestWhereTheirAnimationsBringThemBack) {
    PlistValue town = engine::Plist::readAsset("standerThing.plist");
    // The resting place of each tag, with y turned to count from the bottom, as the expected
    // places below do.
    std::map<int, std::pair<int, int>> at;
    for (const auto& e : town["smalltownImage"].arrayItems())
        at[e["tag"].asInt()] = {e["x-h"].asInt(), 768 - e["y-h"].asInt()};
    const std::map<int, std::pair<int, int>> back = {
        {101, {473, 449}}, {103, {137, 327}}, {104, {927, 478}}, {105, {479, 166}},
        {106, {845, 164}}, {107, {481, 698}}, {109, {684, 367}}};
    // A tag missing from the list gets (0, 0) from the map's operator and so fails the comparison.
    // The tags in the next loop only have to exist.
    for (const auto& b : back) EXPECT_EQ(at[b.first], b.second) << "tag " << b.first;
    for (int tag : {102, 108, 110, 111, 112, 5, 6, 7, 8, 9})
        EXPECT_EQ(at.count(tag), 1u) << "tag " << tag;
}

TEST_F(PackTest, MenuPartsStartOffScreenAndHaveEveryTag) {
    ASSERT_TRUE(loadAtlas("unitMenu"));
    PlistValue menu = engine::Plist::readAsset("UnitMenuList.plist");
    const PlistValue& pub = menu["publicSprite"];
    // Guards the fixed indexes below. The comparison of the button tags then allows exactly eight
    // entries, in this order.
    ASSERT_GE(pub.size(), 8u);
    EXPECT_EQ(pub[0]["tag"].asInt(), 3);
    EXPECT_EQ(pub[1]["tag"].asInt(), 4);
    std::vector<int> buttons;
    for (size_t i = 2; i < pub.size(); ++i) buttons.push_back(pub[i]["tag"].asInt());
    EXPECT_EQ(buttons, (std::vector<int>{101, 102, 103, 104, 105, 106}));
    // The television parts and button 101 start left of the screen and slide in.
    for (size_t i : {0u, 1u, 2u}) {
        // The image-n name is used where an entry has one, otherwise image-h.
        SpriteFrame* f = frame(pub[i].has("image-n") ? pub[i]["image-n"].asString()
                                                     : pub[i]["image-h"].asString());
        ASSERT_NE(f, nullptr);
        // x-hd is taken as the centre, so this is the right edge: x -200 with a width of 300 ends
        // at -50, off the screen.
        EXPECT_LT(pub[i]["x-hd"].asInt() + f->getOriginalSize().width / 2, 0) << i;
    }
    // The signboards start above the top edge even after the layer's 0.9 height scale.
    std::set<int> boards;
    for (const auto& e : menu["secondUnit"].arrayItems()) {
        int tag = e["tag"].asInt();
        if (tag < 5 || tag > 9) continue;
        boards.insert(tag);
        SpriteFrame* f = frame(e["image-h"].asString());
        ASSERT_NE(f, nullptr);
        // The lower edge, with y counted from the bottom, scaled by 0.9 about the middle of the
        // screen at 384. With y-hd -150 and a height of 200 the edge is at 818, and 384 + 434 *
        // 0.9 = 774.6 is still above 768.
        double bottom =
            384 + ((768 - e["y-hd"].asInt()) - f->getOriginalSize().height / 2 - 384) * 0.9;
        EXPECT_GT(bottom, 768) << "board " << tag;
    }
    // Boards are only checked when they are met in the list, so this shows that all five were
    // there.
    EXPECT_EQ(boards, (std::set<int>{5, 6, 7, 8, 9}));
}

TEST_F(PackTest, FlashCardPagesFindTheirFramesInTheAtlasLoadedByThen) {
    PlistValue cards = engine::Plist::readAsset("VechiceFlashCard.plist");
    const PlistValue& info = cards["info"];
    ASSERT_EQ(info.size(), 12u);
    ASSERT_TRUE(loadAtlas("flashcardToolImg"));
    ASSERT_TRUE(loadAtlas("vflashcardImgOne"));
    // The frames a page needs. Even pages show a word with one picture; odd pages show a sentence
    // with two, whose names are the listed name with 1.png and 2.png added.
    auto names = [&](size_t p) {
        const PlistValue& d = info[p];
        if (p % 2 == 0)
            return std::vector<std::string>{d["wordImg"].asString(), d["wordE"].asString(),
                                            d["wordC"].asString()};
        std::string s = d["sentenceImg"].asString();
        return std::vector<std::string>{s + "1.png", s + "2.png", d["sentenceE"].asString(),
                                        d["sentenceC"].asString()};
    };
    // Pages 0 to 5 show before the second atlas is loaded.
    for (size_t p = 0; p < 6; ++p) {
        for (const auto& n : names(p)) EXPECT_NE(frame(n), nullptr) << "page " << p << " " << n;
    }
    // Loaded only now, so a frame of pages 0 to 5 found only in this atlas has already been
    // reported as missing.
    ASSERT_TRUE(loadAtlas("vflashcardImgTwo"));
    for (size_t p = 6; p < 12; ++p) {
        for (const auto& n : names(p)) EXPECT_NE(frame(n), nullptr) << "page " << p << " " << n;
    }
}

TEST_F(PackTest, ShopFramesLineUpTheAnimalTheCartAndTheDropZone) {
    ASSERT_TRUE(loadAtlas("s13lionOne"));
    // Animal and cart share one frame at (302, 103): the animal's pixels lie over 46 < x < 270,
    // the cart's basket over the drop zone 334 < x < 446 below y 170.
    SpriteFrame* animal = frame("s13lion.png");
    SpriteFrame* cart = frame("s13lioncard.png");
    ASSERT_TRUE(animal && cart);
    // The scan below uses these original sizes as coordinates inside the stored rectangle, so it
    // counts on frames stored untrimmed and upright.
    const int w = static_cast<int>(animal->getOriginalSize().width),
              h = static_cast<int>(animal->getOriginalSize().height);
    ASSERT_EQ(cart->getOriginalSize().width, w);
    ASSERT_EQ(cart->getOriginalSize().height, h);
    // From a pixel of the frame to a place on the screen, with y counted from the bottom. For a
    // frame of 600 x 400, pixel column x lies at 2 + x and row y at 303 - y.
    auto designX = [&](int x) { return 302 - w / 2.0 + x; };
    auto designY = [&](int y) { return 103 + h / 2.0 - y; };
    // The start values lie just outside the frame, so the first solid pixel found replaces them.
    int animalMin = w, animalMax = -1, basketTop = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only pixels more than half opaque count, so soft edges do not widen the animal.
            if (alphaAt(animal, x, y) > 128) {
                animalMin = std::min(animalMin, x);
                animalMax = std::max(animalMax, x);
            }
            // Of the cart only the columns over the drop zone matter. The smallest row is the
            // highest point there; in a frame 400 high it has to be row 134 or lower down.
            if (designX(x) > 334 && designX(x) < 446 && alphaAt(cart, x, y) > 128)
                basketTop = std::min(basketTop, y);
        }
    }
    EXPECT_GT(designX(animalMin), 46);
    EXPECT_LT(designX(animalMax), 270);
    EXPECT_LT(designY(basketTop), 170);
}

// The shop's background needs at least 1280 x 800, the others 1024 x 768. Larger pictures pass,
// since only uncovered edges would show.
TEST_F(PackTest, BackgroundsCoverTheScreensTheyAreCutFor) {
    engine::Texture* shop = TextureCache::shared().addImage("s13bg.jpg");
    ASSERT_NE(shop, nullptr);
    EXPECT_GE(shop->width(), 1280);
    EXPECT_GE(shop->height(), 800);
    for (const char* n :
         {"s12VehiclePublicbg.jpg", "VehiclePubliccurtain.jpg", "flashcardbg.jpg", "s15bg.jpg",
          "s16bg.jpg", "s17bg.jpg", "s18bg.jpg", "s19bg.jpg", "s20bg.jpg", "loading.png"}) {
        engine::Texture* t = TextureCache::shared().addImage(n);
        ASSERT_NE(t, nullptr) << n;
        EXPECT_GE(t->width(), 1024) << n;
        EXPECT_GE(t->height(), 768) << n;
    }
}

}  // namespace packtest
