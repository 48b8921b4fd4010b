/*
 * Writes small picture files into a temporary asset root, loads them through TextureCache and
 * checks the pixels, cached pointers and log lines that result. FileUtils, TextureCache,
 * AutoreleasePool and Log are process-wide, so the fixture sets them up before a test and cleans
 * up after it. Names given to the file helpers are relative to the root, as are those given to
 * addImage. The cache and the autorelease pool hold references to loaded textures, so the order of
 * draining, removing and reloading decides which textures survive. The last test calls
 * decodePicture directly and compares it with SDL_image's own decoding.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PvrCcz.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("wheelora-texcache-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "img");
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
        TextureCache::shared().reset();
    }
    void TearDown() override {
        // The cache lets go first, then the drain releases references still pending in the pool. A
        // texture left over would add to the process-wide liveCountOf("Texture") that
        // RemovesOnlyUnusedTextures expects to be 1.
        TextureCache::shared().reset();
        AutoreleasePool::shared().drain();
        FileUtils::shared().reset();
        fs::remove_all(root_);
        Log::setEcho(true);
    }
    // Every byte of the picture is fill, so a test may check any index: 3 x 2 gives 24 bytes, all
    // the same. A failed ASSERT leaves this helper, not the test that called it.
    void writePvr(const std::string& name, int w, int h, uint8_t fill) {
        std::vector<uint8_t> px(std::size_t(w) * h * 4, fill);
        ASSERT_TRUE(PvrCcz::writeRgba8888((root_ / name).string(), w, h, px.data()));
    }
    void writePng(const std::string& name, int w, int h, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        // SDL_FillRect stores the colour without blending, so a partly clear colour such as alpha
        // 40 reaches the file with its red, green and blue unchanged.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (root_ / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the caller loads it.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) {
        std::string bytes;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns a string.
        EXPECT_TRUE(FileUtils::readWholeFile((root_ / name).string(), bytes));
        return bytes;
    }
    // A 64 x 64 picture of noise (so that it compresses poorly), as PNG or JPEG by its name.
    void writeNoise(const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        auto* px = static_cast<std::uint8_t*>(s->pixels);
        // The product is taken first, then shifted, and the low byte kept: i = 1 gives 7919 >> 3 =
        // 989, stored as 221, and i = 2 gives 1979, stored as 187. The largest product, near 130
        // million, still fits an int.
        for (int i = 0; i < 64 * s->pitch; ++i) px[i] = std::uint8_t(i * 7919 >> 3);
        const std::string path = (root_ / name).string();
        // The last two letters choose the format: cut.jpg ends in "pg" and is saved as JPEG,
        // cut.png ends in "ng" and is saved as PNG.
        ASSERT_EQ(name.back() == 'g' && name[name.size() - 2] == 'p'
                      ? IMG_SaveJPG(s, path.c_str(), 90)
                      : IMG_SavePNG(s, path.c_str()),
                  0);
        SDL_FreeSurface(s);
    }
    // A whole, well-formed PNG whose header claims w x h and whose data holds almost nothing.
    static std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
        // Most significant byte first, as PNG stores its numbers: 8192 is 0x2000 and becomes 00 00
        // 20 00.
        auto be32 = [](std::uint32_t v) {
            return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        };
        // A PNG chunk's length counts the data alone, while its CRC covers the type and the data.
        // Mixing these up would make the file malformed, and it could then be refused for a reason
        // other than its size.
        auto chunk = [&](const std::string& type, const std::string& data) {
            const std::string body = type + data;
            return be32(std::uint32_t(data.size())) + body +
                   be32(std::uint32_t(
                       crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
        };
        std::string z(16, '\0');
        // In and out: compress reads the buffer's room from zn and leaves the number of bytes
        // written there, which the resize below needs to cut off the unused tail.
        uLongf zn = uLongf(z.size());
        compress(reinterpret_cast<Bytef*>(&z[0]), &zn, reinterpret_cast<const Bytef*>("\0\0\0\0"),
                 4);
        z.resize(zn);
        // The explicit lengths matter where the bytes include zeros, since a plain C string would
        // end at the first one. Signature 8, IHDR 25 and IEND 12 bytes leave 24 of the 69 for
        // IDAT: 12 of framing and 12 of compressed data.
        return std::string("\x89PNG\r\n\x1a\n", 8) +
               chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)) +
               chunk("IDAT", z) + chunk("IEND", "");
    }
    fs::path root_;
};

TEST_F(TextureCacheTest, LoadsPvrAndPngOnceByName) {
    writePvr("img/a.pvr.ccz", 3, 2, 0x11);
    writePng("img/b.png", 4, 5, {10, 20, 30, 40});
    TextureCache& cache = TextureCache::shared();
    Texture* a = cache.addImage("img/a.pvr.ccz");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(3, 2));
    // Byte 5 is the green of the second pixel, at four bytes a pixel.
    EXPECT_EQ(a->pixels()[5], 0x11);
    {
        // JPEG through SDL_image too (lossy: only the size is compared).
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 7, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SaveJPG(s, (root_ / "img/c.jpg").string().c_str(), 90), 0);
        SDL_FreeSurface(s);
        Texture* c = cache.addImage("img/c.jpg");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getContentSize(), Size(6, 7));
    }
    Texture* b = cache.addImage("img/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 4);
    EXPECT_EQ(b->height(), 5);
    EXPECT_EQ(std::vector<uint8_t>(b->pixels().begin(), b->pixels().begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    // Colours stay as saved: premultiplied by alpha 40, the 10, 20, 30 above would have shrunk to
    // about 2, 3, 5.
    EXPECT_FALSE(b->isPremultiplied());
    EXPECT_EQ(b->getName(), "img/b.png");

    EXPECT_EQ(cache.addImage("img/a.pvr.ccz"), a);
    EXPECT_EQ(cache.textureForKey("img/b.png"), b);
    EXPECT_EQ(cache.textureForKey("img/none.png"), nullptr);
    // Three files make three entries; the repeated load of a and the failed lookup add none.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndOneLineNamingThem) {
    writeFile("img/junk.png", "not a picture at all");
    writeFile("img/cut.pvr.ccz",
              PvrCcz::encodeRgba8888(2, 2, std::vector<uint8_t>(16).data()).substr(0, 20));
    // A PNG header claiming 9000 pixels across is refused before anything is decoded.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x23\x28\0\0\0\x01", 24);
    // The 24 header bytes end right after the height: 00 00 23 28 is 9000 and 00 00 00 01 is 1,
    // hence the "9000 x 1" expected below. The zeros that follow are padding, not picture data.
    writeFile("img/huge.png", png + std::string(20, '\0'));
    // A JPEG whose first frame header (after an APP0 segment) claims 9000 x 2.
    writeFile("img/huge.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x04zz\xFF\xC0\x00\x11\x08\x00\x02"
                                          "\x23\x28\x03",
                                          18) +
                                  std::string(30, '\0'));
    // A whole 69-byte PNG claiming 8192 x 8192: under the side limit, over the pixel cap.
    writeFile("img/cap.png", pngClaiming(8192, 8192));
    // Pictures cut in half: the decoder would give a part-grey picture without a word.
    writeNoise("img/cut.png");
    writeNoise("img/cut.jpg");
    // Both reads finish before writeFile opens and empties the same path, because arguments are
    // evaluated before the call.
    for (const char* cut : {"img/cut.png", "img/cut.jpg"})
        writeFile(cut, readFile(cut).substr(0, readFile(cut).size() / 2));
    // Each pair is a name and a fragment its log line must contain. For cap.png, 8192 x 8192 is
    // 67108864 pixels, four times the cap of 16777216.
    const std::pair<const char*, const char*> cases[] = {
        {"img/missing.png", "cannot read"},
        {"img/junk.png", "cannot decode"},
        {"img/cut.pvr.ccz", "truncated"},
        {"img/huge.png", "9000 x 1"},
        {"img/huge.jpg", "9000 x 2"},
        {"../outside.png", "refused"},
        {"img/cap.png", "8192 x 8192 is over the cap of 16777216 pixels"},
        {"img/cut.png", "truncated PNG"},
        {"img/cut.jpg", "truncated JPEG"}};
    for (const auto& [name, reason] : cases) {
        // Cleared for each name, so the count of one line below belongs to this load alone.
        Log::clear();
        EXPECT_EQ(TextureCache::shared().addImage(name), nullptr) << name;
        ASSERT_EQ(Log::lines().size(), 1u) << name;
        EXPECT_TRUE(Log::contains(name)) << Log::lines()[0];
        EXPECT_TRUE(Log::contains(reason)) << Log::lines()[0];
    }
    // A failed load leaves no entry behind, not even an empty one under its name.
    EXPECT_EQ(TextureCache::shared().size(), 0u);
}

TEST_F(TextureCacheTest, RemovesOnlyUnusedTextures) {
    writePvr("a.pvr.ccz", 1, 1, 1);
    writePvr("b.pvr.ccz", 1, 1, 2);
    TextureCache& cache = TextureCache::shared();
    // This reference outlives the drain below; b gets no such holder, so after the drain it has
    // just the cache's.
    RefPtr<Texture> held = cache.addImage("a.pvr.ccz");
    cache.addImage("b.pvr.ccz");
    // Still pending in the autorelease pool: not yet unused.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 2u);
    AutoreleasePool::shared().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.textureForKey("a.pvr.ccz"), held.get());
    // Counts live objects rather than cache entries, so it shows that b was really destroyed.
    EXPECT_EQ(Ref::liveCountOf("Texture"), 1);

    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(held->referenceCount(), 1u);  // the holder keeps its texture
    // The old texture is still alive through held, so a new object cannot reuse its address and
    // the pointers must differ.
    EXPECT_NE(cache.addImage("a.pvr.ccz"), held.get());
}

TEST_F(TextureCacheTest, ReloadRereadsFilesInPlaceAndKeepsWhatFails) {
    writePvr("a.pvr.ccz", 2, 2, 0x10);
    writePvr("b.pvr.ccz", 2, 2, 0x20);
    TextureCache& cache = TextureCache::shared();
    Texture* a = cache.addImage("a.pvr.ccz");
    Texture* b = cache.addImage("b.pvr.ccz");
    // Has a name but no file behind it. The reload must pass over it without a log line, or the
    // count of one at the end would be two.
    Texture* made = Texture::createWithRgba(1, 1, {9, 9, 9, 9}, false, "made");
    cache.addTexture(made, "made");
    ASSERT_TRUE(a && b && made);

    // Size and fill both change, from 2 x 2 to 3 x 1, so stale dimensions would show as well as
    // stale pixels.
    writePvr("a.pvr.ccz", 3, 1, 0x30);
    fs::remove(root_ / "b.pvr.ccz");
    Log::clear();
    cache.reloadAllTextures();
    // Same object, new contents: code that holds the pointer sees the new picture without asking
    // the cache again.
    EXPECT_EQ(cache.textureForKey("a.pvr.ccz"), a);
    EXPECT_EQ(a->getContentSize(), Size(3, 1));
    EXPECT_EQ(a->pixels()[0], 0x30);
    // The version starts at 1 and goes up when new pixels are taken in, so b and made stay at 1.
    EXPECT_EQ(a->version(), 2u);
    EXPECT_EQ(b->pixels()[0], 0x20);  // the file is gone: old pixels stay, logged
    EXPECT_EQ(b->version(), 1u);
    EXPECT_EQ(made->version(), 1u);
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_TRUE(Log::contains("b.pvr.ccz"));
}

// The pixels SDL_image gives for the bytes, as RGBA8888 rows from the top.
std::vector<std::uint8_t> decodedBySdlImage(const std::string& bytes) {
    // The final 1 hands the stream to SDL_image, which closes it whether or not the load succeeds.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> px(std::size_t(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may be wider than w * 4, while the result has no
    // gaps between rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(px.data() + std::size_t(y) * s->w * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    std::size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return px;
}

TEST_F(TextureCacheTest, PngAndJpegFilesOfEveryKindDecodeToWhatSdlImageReads) {
    // PNG and JPEG files are read straight into the picture's buffer; whatever the file's colour
    // type, the pixels are the ones SDL_image's surface held before.
    struct Case {
        const char* name;
        // The layout of the surface that is saved, which varies the colour type of the PNG files.
        Uint32 format;
    } cases[] = {{"rgba.png", SDL_PIXELFORMAT_RGBA32},
                 {"rgb.png", SDL_PIXELFORMAT_RGB24},
                 {"palette.png", SDL_PIXELFORMAT_INDEX8},
                 {"rgb.jpg", SDL_PIXELFORMAT_RGB24},
                 {"odd.jpg", SDL_PIXELFORMAT_RGB24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool odd = std::string(c.name) == "odd.jpg";
        // 48 x 32 is a whole number of JPEG's 8 x 8 blocks; 37 x 23 is not, so its right and
        // bottom blocks are partly filled.
        const int w = odd ? 37 : 48, h = odd ? 23 : 32;
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* p = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                p[0] = std::uint8_t(x * 5), p[1] = std::uint8_t(y * 7), p[2] = std::uint8_t(x ^ y);
                // Three upright bands: clear for x 0 to 7, half-clear for 8 to 15, solid from 16
                // on.
                p[3] = std::uint8_t(x < 8 ? 0 : x < 16 ? 128 : 255);
            }
        // s may stay the same surface as rgba, which is why the frees below compare the two first;
        // freeing both blindly would free one surface twice.
        SDL_Surface* s = rgba;
        if (c.format == SDL_PIXELFORMAT_INDEX8) {
            // Sixteen colours, the first clear and the second half-clear (a tRNS chunk).
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
            SDL_Color colours[16];
            for (int i = 0; i < 16; ++i)
                colours[i] =
                    SDL_Color{std::uint8_t(i * 16), std::uint8_t(255 - i * 9), std::uint8_t(i * 3),
                              std::uint8_t(i == 0   ? 0
                                           : i == 1 ? 128
                                                    : 255)};
            SDL_SetPaletteColors(s->format->palette, colours, 0, 16);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    static_cast<std::uint8_t*>(s->pixels)[y * s->pitch + x] =
                        std::uint8_t((x + y) % 16);
        } else if (c.format != SDL_PIXELFORMAT_RGBA32) {
            s = SDL_ConvertSurfaceFormat(rgba, c.format, 0);
        }
        const std::string path = (root_ / c.name).string();
        const bool jpeg = std::string(c.name).find(".jpg") != std::string::npos;
        ASSERT_EQ(jpeg ? IMG_SaveJPG(s, path.c_str(), 80) : IMG_SavePNG(s, path.c_str()), 0);
        if (s != rgba) SDL_FreeSurface(s);
        SDL_FreeSurface(rgba);

        const std::string bytes = readFile(c.name);
        int dw = 0, dh = 0;
        std::vector<std::uint8_t> px;
        // Starts as true so that the check for false proves decodePicture sets it.
        bool premultiplied = true;
        ASSERT_TRUE(TextureCache::decodePicture(bytes, c.name, dw, dh, px, premultiplied));
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
        EXPECT_FALSE(premultiplied);
        // Compared with SDL_image's reading of the same bytes, not with the pixels drawn above,
        // since JPEG is lossy and the RGB formats drop the alpha.
        EXPECT_TRUE(px == decodedBySdlImage(bytes));
    }
}

}  // namespace
}  // namespace engine
