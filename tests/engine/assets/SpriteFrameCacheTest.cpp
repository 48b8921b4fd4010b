/*
 * Checks how sprite frame lists become named frames on a shared sheet. The fixture writes a 64 x
 * 32 sheet into a temporary asset folder; the tests write property lists beside it, load them
 * through the frame cache and look the frames up by name. The file helper, both caches, the
 * release pool and the log are process-wide, so the fixture resets them around each test. The log
 * is part of the contract under test: clean loads must leave it empty, and each refusal must name
 * its cause.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PvrCcz.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using P = PlistValue;

// Builds a dict in a single expression, so whole lists with nested frames can be written inline as
// arguments.
P dict(std::initializer_list<std::pair<const char*, P>> items) {
    P d = P::dict();
    for (const auto& [k, v] : items) d.set(k, v);
    return d;
}
P s(const char* text) {
    return P::string(text);
}

// The caches outlive a single test, so both ends of the fixture clear them; a frame left behind
// would win over a later test's frame of the same name.
class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // The process id keeps test processes running at the same time out of each other's
        // folders. The removal that follows clears what an earlier run with the same id may have
        // left.
        root_ = fs::temp_directory_path() / ("wheelora-frames-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sheets");
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
        // Four bytes for each pixel, 64 * 32 * 4 = 8192 in all. The tests check geometry and
        // identity, not colours, so one grey value does for every byte.
        std::vector<uint8_t> px(64 * 32 * 4, 0x80);
        ASSERT_TRUE(
            PvrCcz::writeRgba8888((root_ / "sheets/s.pvr.ccz").string(), 64, 32, px.data()));
        TextureCache::shared().reset();
        SpriteFrameCache::shared().reset();
    }
    void TearDown() override {
        // Frames go before the textures they point to, and the pool is drained last to drop the
        // references it still holds.
        SpriteFrameCache::shared().reset();
        TextureCache::shared().reset();
        AutoreleasePool::shared().drain();
        FileUtils::shared().reset();
        fs::remove_all(root_);
        Log::setEcho(true);
    }
    // Writes a list on the 64 x 32 sheet "sheets/s.pvr.ccz".
    void writeList(const std::string& name, int format, P frames, P extraMeta = P()) {
        // The default sheet name has no folder, so it suits lists written under "sheets/". A list
        // at the root has to override it with "sheets/s.pvr.ccz", since the name is resolved from
        // the list's own folder.
        P meta = dict({{"format", P::integer(format)}, {"textureFileName", s("s.pvr.ccz")}});
        // Extra entries overwrite the defaults of the same key. With the default null argument
        // there is nothing to copy.
        for (const auto& [k, v] : extraMeta.dictItems()) meta.set(k, v);
        // A null textureFileName is a marker for "leave the key out": it has just been copied over
        // the default, and is erased here so that the written list has no such key.
        if (extraMeta.isDict() && extraMeta.has("textureFileName") &&
            extraMeta["textureFileName"].isNull())
            meta.erase("textureFileName");
        // A failed assertion returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(Plist::writeXmlFile(dict({{"frames", frames}, {"metadata", meta}}),
                                        (root_ / name).string()));
    }
    SpriteFrame* frame(const char* name) {
        return SpriteFrameCache::shared().spriteFrameByName(name);
    }
    fs::path root_;
};

// Accepted are blanks around numbers, a leading plus and exponents (3e1 reads as 30). Text after
// the closing brace, missing or extra numbers, nan, inf and 1e40, which is beyond the range of a
// float, make the parse return false.
TEST_F(SpriteFrameCacheTest, ParsesGeometryTextStrictly) {
    float x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(SpriteFrameCache::parsePoint("{ 1.5 , -2 }", x, y));
    EXPECT_EQ(Vec2(x, y), Vec2(1.5f, -2));
    EXPECT_TRUE(SpriteFrameCache::parseRect("{{0,+1},{ 2.25,3e1}}", x, y, w, h));
    EXPECT_EQ(Rect(x, y, w, h), Rect(0, 1, 2.25f, 30));
    for (const char* bad : {"", "{1,2", "1,2", "{1 2}", "{1,2}x", "{1,2,3}", "{a,b}", "{nan,1}",
                            "{inf,1}", "{1e40,1}", "{,1}", "{{1,2},{3,4}}"})
        EXPECT_FALSE(SpriteFrameCache::parsePoint(bad, x, y)) << bad;
    for (const char* bad : {"{{a,b},{c,d}}", "{{1,2},{3}}", "{{1,2},{3,4}", "{1,2,3,4}",
                            "{{1,2}{3,4}}", "{{1,2},{3,4}},", "{1,2}"})
        EXPECT_FALSE(SpriteFrameCache::parseRect(bad, x, y, w, h)) << bad;
}

TEST_F(SpriteFrameCacheTest, ReadsFormatsZeroToThree) {
    // Format 0 spells each number out under its own key. Integers, reals and numeric text such as
    // "10" are all taken, and the original height of -10 is expected to come out as 10.
    writeList("sheets/f0.plist", 0,
              dict({{"f0.png", dict({{"x", P::integer(2)},
                                     {"y", P::real(3)},
                                     {"width", s("10")},
                                     {"height", P::integer(8)},
                                     {"offsetX", P::real(1)},
                                     {"offsetY", P::real(-1)},
                                     {"originalWidth", P::integer(12)},
                                     {"originalHeight", P::integer(-10)}})}}));
    writeList("sheets/f1.plist", 1,
              dict({{"f1.png", dict({{"frame", s("{{0,0},{16,16}}")},
                                     {"offset", s("{0,0}")},
                                     {"sourceColorRect", s("{{0,0},{16,16}}")},
                                     {"sourceSize", s("{16,16}")}})}}));
    // For a rotated frame the rectangle keeps the upright size: 8 x 4 here, though it covers 4 x 8
    // pixels of the sheet.
    writeList("sheets/f2.plist", 2,
              dict({{"rot.png", dict({{"frame", s("{{20, 0}, {8, 4}}")},
                                      {"rotated", P::boolean(true)},
                                      {"offset", s("{ 1.5 , -0.5 }")},
                                      {"sourceSize", s("{12,6}")}})},
                    {"flat.png",
                     dict({{"frame", s("{{40,0},{8,4}}")}, {"rotated", P::boolean(false)}})}}));
    // In format 3 the origin comes from textureRect and the size from spriteSize. So
    // {{30,2},{6,10}} with {10,6} is expected as Rect(30, 2, 10, 6), upright like the rotated
    // frame of format 2.
    writeList("sheets/f3.plist", 3,
              dict({{"t3.png", dict({{"textureRect", s("{{30,2},{6,10}}")},
                                     {"spriteSize", s("{10,6}")},
                                     {"textureRotated", P::boolean(true)},
                                     {"spriteOffset", s("{2,1}")},
                                     {"spriteSourceSize", s("{16,10}")},
                                     {"aliases", [] {
                                          // An array is filled by pushes, so a lambda called on
                                          // the spot turns those steps into one expression.
                                          P a = P::array();
                                          a.push(s("alias-a"));
                                          a.push(s("alias-b"));
                                          return a;
                                      }()}})}}));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    for (const char* list :
         {"sheets/f0.plist", "sheets/f1.plist", "sheets/f2.plist", "sheets/f3.plist"})
        EXPECT_TRUE(cache.addSpriteFramesWithFile(list)) << list;
    EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0];
    // The four lists share one sheet, cached under its path from the asset root. Each frame below
    // must point to this very texture.
    Texture* sheet = TextureCache::shared().textureForKey("sheets/s.pvr.ccz");
    ASSERT_NE(sheet, nullptr);

    // The same five fields are expected whichever format a frame came from.
    struct Want {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } wants[] = {
        {"f0.png", Rect(2, 3, 10, 8), false, Vec2(1, -1), Size(12, 10)},
        {"f1.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
        {"rot.png", Rect(20, 0, 8, 4), true, Vec2(1.5f, -0.5f), Size(12, 6)},
        {"flat.png", Rect(40, 0, 8, 4), false, Vec2(), Size(8, 4)},  // no sourceSize: untrimmed
        {"t3.png", Rect(30, 2, 10, 6), true, Vec2(2, 1), Size(16, 10)},
    };
    for (const Want& want : wants) {
        SCOPED_TRACE(want.name);
        SpriteFrame* f = frame(want.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getTexture(), sheet);
        EXPECT_EQ(f->getRect(), want.rect);
        EXPECT_EQ(f->isRotated(), want.rotated);
        EXPECT_EQ(f->getOffset(), want.offset);
        EXPECT_EQ(f->getOriginalSize(), want.original);
        EXPECT_EQ(f->getName(), want.name);
    }
    // An alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(frame("alias-a"), frame("t3.png"));
    EXPECT_EQ(frame("alias-b"), frame("t3.png"));
    EXPECT_EQ(frame("nothing.png"), nullptr);
    // Five frames and two aliases: each alias counts as an entry of its own.
    EXPECT_EQ(cache.size(), 7u);

    // Removing a list takes its aliases with it.
    cache.removeSpriteFramesFromFile("sheets/f3.plist");
    EXPECT_EQ(frame("alias-a"), nullptr);
    EXPECT_EQ(frame("t3.png"), nullptr);
    EXPECT_NE(frame("rot.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RefusesBrokenFramesOneByOneAndKeepsTheRest) {
    // A format 2 entry with only a rectangle and a rotation flag is complete; offset and
    // sourceSize may be absent.
    auto f2 = [](const char* rect, bool rotated = false) {
        return dict({{"frame", s(rect)}, {"rotated", P::boolean(rotated)}});
    };
    // Bounds are checked on the pixels covered, with the edge itself allowed. "edge.png" ends at
    // 56 + 8 = 64 and 24 + 8 = 32, so it fits, while "outside.png" ends at 68. Turned frames swap
    // width and height: {{0,28},{8,4}} would end at 32 upright, but turned it reaches 28 + 8 = 36
    // and is refused; from 24 it reaches 32 and stays.
    writeList(
        "sheets/broken.plist", 2,
        dict({{"good.png", f2("{{0,0},{8,8}}")},
              {"open.png", f2("{1,2")},
              {"letters.png", f2("{{a,b},{c,d}}")},
              {"negative.png", f2("{{-1,0},{4,4}}")},
              {"negsize.png", f2("{{0,0},{-4,4}}")},
              {"huge.png", f2("{{0,0},{9000,4}}")},
              {"outside.png", f2("{{60,0},{8,8}}")},
              {"turned-outside.png", f2("{{0,28},{8,4}}", true)},
              {"badoffset.png", dict({{"frame", s("{{0,0},{2,2}}")}, {"offset", s("{x,1}")}})},
              {"noframe.png", dict({{"rotated", P::boolean(false)}})},
              {"notadict.png", s("{{0,0},{2,2}}")},
              {"edge.png", f2("{{56,24},{8,8}}")},
              {"turned-edge.png", f2("{{0,24},{8,4}}", true)}}));
    // The load still succeeds, as a bad frame costs only itself.
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/broken.plist"));
    for (const char* name : {"good.png", "edge.png", "turned-edge.png"})
        EXPECT_NE(frame(name), nullptr) << name;
    const char* refused[] = {"open.png",    "letters.png", "negative.png",       "negsize.png",
                             "huge.png",    "outside.png", "turned-outside.png", "badoffset.png",
                             "noframe.png", "notadict.png"};
    for (const char* name : refused) {
        EXPECT_EQ(frame(name), nullptr) << name;
        EXPECT_EQ(Log::count(std::string("frame '") + name + "' refused"), 1) << name;
    }
    // One line for each refused frame and none besides, so the three good frames logged nothing.
    // The next check adds that every line names the list.
    EXPECT_EQ(Log::lines().size(), std::size(refused));
    EXPECT_EQ(Log::count("sheets/broken.plist"), int(std::size(refused)));
}

// A name belongs to whichever list or call added it first. Here "shared.png" starts at x = 0 in
// a.plist and at x = 8 in b.plist, so the origin tells which one is cached.
TEST_F(SpriteFrameCacheTest, FirstFrameStaysAndListsRemoveOnlyTheirOwn) {
    writeList("a.plist", 1,
              dict({{"shared.png", dict({{"frame", s("{{0,0},{4,4}}")}})},
                    {"onlyA.png", dict({{"frame", s("{{4,0},{4,4}}")}})}}),
              dict({{"textureFileName", s("sheets/s.pvr.ccz")}}));
    writeList("b.plist", 1,
              dict({{"shared.png", dict({{"frame", s("{{8,0},{4,4}}")}})},
                    {"onlyB.png", dict({{"frame", s("{{12,0},{4,4}}")}})}}),
              dict({{"textureFileName", s("sheets/s.pvr.ccz")}}));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    SpriteFrame* first = frame("shared.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("b.plist"));
    EXPECT_EQ(frame("shared.png"), first);
    EXPECT_EQ(first->getRect().origin.x, 0);

    // Loading a list again changes nothing.
    const std::size_t n = cache.size();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    EXPECT_EQ(cache.size(), n);
    EXPECT_EQ(frame("shared.png"), first);

    // Code cannot replace a cached name either.
    SpriteFrame* mine = SpriteFrame::createWithTexture(first->getTexture(), Rect(0, 0, 1, 1));
    // The name is taken, so this call leaves the cached frame in place, while the next one adds
    // the same object under a free name.
    cache.addSpriteFrame(mine, "shared.png");
    cache.addSpriteFrame(mine, "mine.png");
    EXPECT_EQ(frame("shared.png"), first);
    EXPECT_EQ(frame("mine.png"), mine);

    cache.removeSpriteFramesFromFile("b.plist");
    EXPECT_EQ(frame("onlyB.png"), nullptr);
    EXPECT_EQ(frame("shared.png"), first);  // a.plist's, not b.plist's
    cache.removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(frame("shared.png"), nullptr);
    // A frame added by code belongs to no list, so removing lists leaves it; it goes by name
    // below.
    EXPECT_EQ(frame("mine.png"), mine);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("b.plist"));  // b may load again, and now wins
    // Looked up afresh, because the frame behind "first" went out of the cache with a.plist.
    EXPECT_EQ(frame("shared.png")->getRect().origin.x, 8);

    cache.removeSpriteFrameByName("mine.png");
    EXPECT_EQ(frame("mine.png"), nullptr);
    cache.removeAllSpriteFrames();
    // Both caches are emptied and the pool drained before counting, so a nonzero count means that
    // something still holds a reference.
    TextureCache::shared().reset();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Ref::liveCountOf("SpriteFrame"), 0);
    EXPECT_EQ(Ref::liveCountOf("Texture"), 0);
    // Nothing has cleared the log since the setup, so this also shows that repeated names and
    // repeated loads are passed over silently.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SpriteFrameCacheTest, FindsTheSheetAndRefusesListsItCannotUse) {
    P one = dict({{"x.png", dict({{"frame", s("{{0,0},{4,4}}")}})}});
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    // realTextureFileName when textureFileName is absent, relative to the list's folder.
    writeList("sheets/real.plist", 1, one,
              dict({{"textureFileName", P()},
                    {"realTextureFileName", s("s.pvr.ccz")},
                    {"premultiplyAlpha", P::boolean(true)}}));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/real.plist"));
    EXPECT_EQ(frame("x.png")->getTexture()->getName(), "sheets/s.pvr.ccz");
    // The list's premultiplyAlpha flag reaches the texture that was loaded for it.
    EXPECT_TRUE(frame("x.png")->getTexture()->isPremultiplied());

    // No name at all: the sheet beside the list with the same stem.
    writeList("sheets/s.plist", 1, dict({{"y.png", dict({{"frame", s("{{0,0},{4,4}}")}})}}),
              dict({{"textureFileName", P()}}));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/s.plist"));
    EXPECT_EQ(frame("y.png")->getTexture(), frame("x.png")->getTexture());

    // An explicit sheet, by name or as a texture.
    writeList("z.plist", 1, dict({{"z.png", dict({{"frame", s("{{0,0},{4,4}}")}})}}),
              dict({{"textureFileName", s("gone.png")}}));
    // The sheet passed in wins over the one the list names. "gone.png" does not exist, yet the log
    // must stay empty, so it may not even be reported.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("z.plist", "sheets/s.pvr.ccz"));
    EXPECT_NE(frame("z.png"), nullptr);
    // Without this removal the next load would keep the cached "z.png", and the frame would still
    // point to the old sheet.
    cache.removeSpriteFramesFromFile("z.plist");
    // 4 * 4 pixels of four bytes make the 64 bytes, and the 4 x 4 frame fills this texture
    // exactly.
    Texture* t = Texture::createWithRgba(4, 4, std::vector<uint8_t>(64), false, "code");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("z.plist", t));
    EXPECT_EQ(frame("z.png")->getTexture(), t);
    EXPECT_TRUE(Log::lines().empty());

    // Each refusal must log both the list and the reason. For the list that does not exist, its
    // own name serves as both.
    struct Case {
        const char* list;
        const char* reason;
    } cases[] = {{"missing.plist", "missing.plist"},
                 {"gone.plist", "gone.png"},
                 {"four.plist", "format 4"},
                 {"flat.plist", "no frames dict"}};
    writeList("gone.plist", 1, one, dict({{"textureFileName", s("gone.png")}}));
    writeList("four.plist", 4, one);
    ASSERT_TRUE(Plist::writeXmlFile(dict({{"frames", s("x")}}), (root_ / "flat.plist").string()));
    for (const Case& c : cases) {
        // Cleared for each case, so a line from an earlier refusal cannot satisfy the checks.
        Log::clear();
        EXPECT_FALSE(cache.addSpriteFramesWithFile(c.list)) << c.list;
        EXPECT_TRUE(Log::contains(c.reason)) << c.list;
        EXPECT_TRUE(Log::contains(c.list)) << c.list;
    }
    // The cast selects the overload that takes a texture rather than a sheet name.
    EXPECT_FALSE(cache.addSpriteFramesWithFile("z2.plist", static_cast<Texture*>(nullptr)));
}

}  // namespace
}  // namespace engine
