#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PvrCcz.h"
#include "engine/assets/Texture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void le32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void be32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}
std::string str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

constexpr std::uint64_t kRgba8888 = 0x0808080861626772ull;
constexpr std::uint64_t kBgra8888 = 0x0808080861726762ull;
constexpr std::uint64_t kRgb565 = 0x0005060500626772ull;

// A PVR 3 texture with the given header fields followed by metadata and data.
struct Pvr3 {
    std::uint64_t format = kRgba8888;
    std::uint32_t flags = 0, channelType = 0;
    std::uint32_t w = 1, h = 1, depth = 1, surfaces = 1, faces = 1, levels = 1;
    std::string meta, data;
    std::string bytes() const {
        std::string s;
        le32(s, 0x03525650);
        le32(s, flags);
        le32(s, std::uint32_t(format));
        le32(s, std::uint32_t(format >> 32));
        le32(s, 0);
        le32(s, channelType);
        for (std::uint32_t v : {h, w, depth, surfaces, faces, levels, std::uint32_t(meta.size())})
            le32(s, v);
        return s + meta + data;
    }
};

// A legacy PVR 2 texture.
struct Pvr2 {
    std::uint32_t type = 0x12, extraFlags = 0, bits = 32;
    std::uint32_t w = 1, h = 1, mips = 0, surfaces = 1;
    std::int64_t dataSize = -1;  // -1: the size of data
    std::string data;
    std::string bytes() const {
        std::string s;
        le32(s, 52);
        le32(s, h);
        le32(s, w);
        le32(s, mips);
        le32(s, type | extraFlags);
        le32(s, dataSize < 0 ? std::uint32_t(data.size()) : std::uint32_t(dataSize));
        le32(s, bits);
        for (int i = 0; i < 4; ++i) le32(s, 0);  // channel masks, not read
        s += "PVR!";
        le32(s, surfaces);
        return s + data;
    }
};

// A CCZ header declaring `length` inflated bytes, then the given stream.
std::string cczHeader(std::uint32_t length, const char* magic = "CCZ!", std::uint16_t type = 0,
                      std::uint16_t version = 2) {
    std::string s(magic, 4);
    s.push_back(char(type >> 8));
    s.push_back(char(type));
    s.push_back(char(version >> 8));
    s.push_back(char(version));
    be32(s, 0);
    be32(s, length);
    return s;
}

class PvrCczTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        Log::setEcho(true);
    }
};

TEST_F(PvrCczTest, WrittenFileReadsBackIdenticalAndBytesAreStable) {
    Bytes rgba;
    for (int i = 0; i < 5 * 3 * 4; ++i) rgba.push_back(std::uint8_t(i * 37 + 11));
    const std::string a = PvrCcz::encodeRgba8888(5, 3, rgba.data());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.substr(0, 4), "CCZ!");
    EXPECT_EQ(a, PvrCcz::encodeRgba8888(5, 3, rgba.data()));

    PvrCcz::Image img;
    ASSERT_TRUE(PvrCcz::decode(a, "a.pvr.ccz", img));
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_FALSE(img.premultiplied);
    EXPECT_EQ(img.rgba, rgba);

    const fs::path dir = fs::temp_directory_path() / ("wheelora-pvr-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "t.pvr.ccz").string();
    ASSERT_TRUE(PvrCcz::writeRgba8888(path, 5, 3, rgba.data()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), a);

    Texture* t = PvrCcz::decodeTexture(file.str(), "t.pvr.ccz");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixels(), rgba);
    EXPECT_EQ(t->getName(), "t.pvr.ccz");
    EXPECT_EQ(t->getContentSize(), Size(5, 3));
    EXPECT_TRUE(Log::lines().empty());

    // A folder that does not exist cannot be written to.
    EXPECT_FALSE(PvrCcz::writeRgba8888((dir / "no" / "x.pvr.ccz").string(), 5, 3, rgba.data()));
    EXPECT_TRUE(Log::contains("no/x.pvr.ccz"));
    fs::remove_all(dir);

    Log::clear();
    EXPECT_EQ(PvrCcz::encodeRgba8888(0, 3, rgba.data()), "");
    EXPECT_EQ(PvrCcz::encodeRgba8888(8193, 1, rgba.data()), "");
    EXPECT_EQ(PvrCcz::encodeRgba8888(1, 1, nullptr), "");
    EXPECT_EQ(Log::lines().size(), 3u);
}

// Each fixture is a 2 x 2 picture with distinct pixels (rows from the top, before any flip).
struct FormatCase {
    const char* label;
    std::string pvr;  // raw PVR bytes, wrapped in CCZ by the test
    Bytes want;       // RGBA8888, rows from the top
    bool premultiplied;
};

std::vector<FormatCase> formatCases() {
    std::vector<FormatCase> cases;
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    {
        Pvr3 p;
        p.w = p.h = 2;
        p.data = str(rgba);
        p.flags = 0x02;
        cases.push_back({"v3 RGBA8888 premultiplied", p.bytes(), rgba, true});
    }
    {
        Pvr3 p;
        p.format = kBgra8888;
        p.w = p.h = 2;
        p.data = str({3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16});
        cases.push_back({"v3 BGRA8888", p.bytes(), rgba, false});
    }
    {
        // Orientation metadata saying rows run upward, after an unrelated block.
        Pvr3 p;
        p.w = p.h = 2;
        std::string meta;
        le32(meta, 0x12345678);
        le32(meta, 9);
        le32(meta, 2);
        meta += "zz";
        le32(meta, 0x03525650);
        le32(meta, 3);
        le32(meta, 3);
        meta += std::string("\0\x01\0", 3);
        p.meta = meta;
        p.data = str({9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8});
        cases.push_back({"v3 RGBA8888 rows upward", p.bytes(), rgba, false});
        // The same blocks saying rows run downward: the pixels start after the metadata.
        p.meta[p.meta.size() - 2] = 0;
        p.data = str(rgba);
        cases.push_back({"v3 RGBA8888 after metadata", p.bytes(), rgba, false});
    }
    {
        // 565: r=31, g=0, b=0 | r=0, g=63, b=0 | r=0, g=0, b=31 | white.
        Pvr3 p;
        p.format = kRgb565;
        p.w = p.h = 2;
        p.data = str({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF});
        cases.push_back({"v3 RGB565",
                         p.bytes(),
                         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                         false});
    }
    {
        Pvr2 p;
        p.type = 0x1A;
        p.w = p.h = 2;
        p.data = str({3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16});
        cases.push_back({"v2 BGRA8888", p.bytes(), rgba, false});
    }
    {
        // RGBA4444, r in the high nibble: 0xF00F red opaque, 0x0F08, 0x00F0, 0x1234.
        Pvr2 p;
        p.type = 0x10;
        p.bits = 16;
        p.w = p.h = 2;
        p.data = str({0x0F, 0xF0, 0x08, 0x0F, 0xF0, 0x00, 0x34, 0x12});
        cases.push_back({"v2 RGBA4444",
                         p.bytes(),
                         {255, 0, 0, 255, 0, 255, 0, 136, 0, 0, 255, 0, 17, 34, 51, 68},
                         false});
    }
    {
        // RGBA5551: 0xF801 red opaque, 0x07C0 green clear, 0x003F blue opaque, 0xFFFE white clear.
        Pvr2 p;
        p.type = 0x11;
        p.bits = 16;
        p.w = p.h = 2;
        p.data = str({0x01, 0xF8, 0xC0, 0x07, 0x3F, 0x00, 0xFE, 0xFF});
        cases.push_back({"v2 RGBA5551",
                         p.bytes(),
                         {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0},
                         false});
    }
    {
        // RGB565 with the vertical-flip flag: the stored rows are bottom first.
        Pvr2 p;
        p.type = 0x13;
        p.bits = 16;
        p.extraFlags = 0x10000;
        p.w = p.h = 2;
        p.data = str({0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07});
        cases.push_back({"v2 RGB565 flipped",
                         p.bytes(),
                         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                         false});
    }
    {
        Pvr2 p;
        p.type = 0x15;
        p.bits = 24;
        p.w = p.h = 2;
        p.data = str({1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15});
        cases.push_back({"v2 RGB888",
                         p.bytes(),
                         {1, 2, 3, 255, 5, 6, 7, 255, 9, 10, 11, 255, 13, 14, 15, 255},
                         false});
    }
    {
        // Two mip levels and two surfaces: only the top level of the first is read.
        Pvr2 p;
        p.w = p.h = 2;
        p.mips = 1;
        p.surfaces = 2;
        p.data = str(rgba) + std::string(4, '\x7f') + str(Bytes(20, 0x55));
        cases.push_back({"v2 RGBA8888 with mips and surfaces", p.bytes(), rgba, false});
    }
    return cases;
}

TEST_F(PvrCczTest, ReadsEveryUncompressedFormatIntoRgbaRowsFromTheTop) {
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(c.label);
        // Wrapped, plain, and wrapped with bytes after the zlib stream (they are ignored).
        for (const std::string& file :
             {PvrCcz::wrapCcz(c.pvr), c.pvr, PvrCcz::wrapCcz(c.pvr) + "tail"}) {
            PvrCcz::Image img;
            ASSERT_TRUE(PvrCcz::decode(file, c.label, img))
                << (Log::lines().empty() ? "" : Log::lines().back());
            EXPECT_EQ(img.width, 2);
            EXPECT_EQ(img.height, 2);
            EXPECT_EQ(img.rgba, c.want);
            EXPECT_EQ(img.premultiplied, c.premultiplied);
        }
    }
    EXPECT_TRUE(Log::lines().empty());
}

struct BrokenCase {
    std::string label;
    std::string bytes;
    std::string reason;  // a part of the log line
};

std::vector<BrokenCase> brokenCases() {
    Bytes px(4 * 4 * 4, 0x40);
    const std::string good = PvrCcz::encodeRgba8888(4, 4, px.data());
    Pvr3 base;
    base.w = base.h = 4;
    base.data = str(px);

    std::vector<BrokenCase> cases;
    cases.push_back({"empty", "", "truncated"});
    for (std::size_t cut : {std::size_t(3), std::size_t(4), std::size_t(15), std::size_t(16),
                            std::size_t(20), good.size() / 2, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), ""});
    {
        std::string s = good;
        s[12] = s[13] = s[14] = 0;
        s[15] = char(100);  // declares fewer bytes than the stream holds
        cases.push_back({"short declared length", s, "past the declared length"});
        s = good;
        s[14] = char(s[14] + 1);  // declares 256 bytes more than the stream holds
        cases.push_back({"long declared length", s, "longer than the 116 its header needs"});
    }
    cases.push_back({"encrypted", cczHeader(52) + good.substr(16), "CCZp"});
    cases.back().bytes.replace(0, 4, "CCZp");
    cases.push_back({"over the cap", cczHeader(400u << 20) + good.substr(16), "cap"});
    cases.push_back({"bzip2 compression", cczHeader(52, "CCZ!", 1) + good.substr(16), "type 1"});
    cases.push_back({"version 3", cczHeader(52, "CCZ!", 0, 3) + good.substr(16), "version 3"});
    cases.push_back({"corrupt stream", cczHeader(116) + std::string(40, 'x'), "corrupt"});
    cases.push_back({"stream ends early",
                     cczHeader(116) + PvrCcz::wrapCcz(base.bytes().substr(0, 100)).substr(16),
                     "inflates to 100 bytes, the header says 116"});
    cases.push_back({"bad checksum", good, "corrupt"});
    cases.back().bytes.back() = char(cases.back().bytes.back() ^ 1);
    cases.push_back({"not a PVR", PvrCcz::wrapCcz(std::string(60, 'Q')), "not a PVR"});

    auto v3 = [&](const std::string& label, auto change, const std::string& reason) {
        Pvr3 p = base;
        change(p);
        cases.push_back({label, PvrCcz::wrapCcz(p.bytes()), reason});
    };
    v3(
        "zero width", [](Pvr3& p) { p.w = 0; }, "outside");
    v3(
        "oversized", [](Pvr3& p) { p.w = 8193; }, "outside");
    v3(
        "PVRTC", [](Pvr3& p) { p.format = 3; }, "PVRTC");
    v3(
        "ETC", [](Pvr3& p) { p.format = 6; }, "ETC");
    v3(
        "DXT", [](Pvr3& p) { p.format = 7; }, "DXT");
    v3(
        "float channels", [](Pvr3& p) { p.channelType = 12; }, "channel type");
    v3(
        "12-bit format", [](Pvr3& p) { p.format = 0x0004040400626772ull; }, "not supported");
    v3(
        "data cut", [](Pvr3& p) { p.data.pop_back(); }, "truncated");
    v3(
        "lying height", [](Pvr3& p) { p.h = 5; }, "truncated");
    v3(
        "mips not present", [](Pvr3& p) { p.levels = 2; }, "truncated");
    v3(
        "too many mips", [](Pvr3& p) { p.levels = 4; }, "counts");
    v3(
        "no faces", [](Pvr3& p) { p.faces = 0; }, "counts");
    v3(
        "no surfaces", [](Pvr3& p) { p.surfaces = 0; }, "counts");
    v3(
        "huge surface count", [](Pvr3& p) { p.surfaces = 0xFFFFFFFF; }, "counts");
    v3(
        "metadata past the end",
        [](Pvr3& p) {
            p.meta = "abcd";
            p.data.clear();
        },
        "");
    {
        Pvr3 p = base;
        std::string s = p.bytes();
        s[48] = char(0xff);  // metadata size 255 with no room for it
        cases.push_back({"lying metadata size", PvrCcz::wrapCcz(s), "metadata"});
    }

    auto v2 = [&](const std::string& label, auto change, const std::string& reason) {
        Pvr2 p;
        p.w = p.h = 4;
        p.data = str(px);
        change(p);
        cases.push_back({label, PvrCcz::wrapCcz(p.bytes()), reason});
    };
    v2(
        "v2 PVRTC",
        [](Pvr2& p) {
            p.type = 0x19;
            p.bits = 4;
        },
        "PVRTC");
    v2(
        "v2 DXT",
        [](Pvr2& p) {
            p.type = 0x20;
            p.bits = 4;
        },
        "DXT");
    v2(
        "v2 ETC",
        [](Pvr2& p) {
            p.type = 0x36;
            p.bits = 4;
        },
        "ETC");
    v2(
        "v2 unknown type", [](Pvr2& p) { p.type = 0x7E; }, "0x7e");
    v2(
        "v2 wrong bit count", [](Pvr2& p) { p.bits = 16; }, "bit count");
    v2(
        "v2 data size too big", [](Pvr2& p) { p.dataSize = 65; }, "data size 65");
    v2(
        "v2 data size too small", [](Pvr2& p) { p.dataSize = 60; }, "too small");
    v2(
        "v2 zero height", [](Pvr2& p) { p.h = 0; }, "outside");
    v2(
        "v2 oversized", [](Pvr2& p) { p.h = 9000; }, "outside");
    v2(
        "v2 mips not present", [](Pvr2& p) { p.mips = 1; }, "too small");
    v2(
        "v2 too many mips", [](Pvr2& p) { p.mips = 3; }, "counts");
    return cases;
}

TEST_F(PvrCczTest, RefusesBrokenInputWithOneLineNamingTheFile) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.label);
        Log::clear();
        PvrCcz::Image img;
        img.width = 9;
        EXPECT_FALSE(PvrCcz::decode(c.bytes, "broken/" + c.label, img));
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.rgba.empty());
        const auto lines = Log::lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("broken/" + c.label), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        Log::clear();
        EXPECT_EQ(PvrCcz::decodeTexture(c.bytes, c.label), nullptr);
    }
}

TEST_F(PvrCczTest, ShortFileClaimingAHugeLengthAllocatesOnlyWhatItInflates) {
    // 64 MiB declared, as the header of a 4096 x 4096 picture needs, and only a few bytes
    // present: refused as truncated without reserving the claim.
    Pvr3 p;
    p.w = p.h = 4096;
    const std::string s =
        cczHeader((64u << 20) + 52) + PvrCcz::wrapCcz(p.bytes() + std::string(64, 'a')).substr(16);
    PvrCcz::Image img;
    EXPECT_FALSE(PvrCcz::decode(s, "claim", img));
    EXPECT_TRUE(Log::contains("header says"));
}

// A .pvr.ccz of `head` followed by `zeros` zero bytes, as tight as zlib makes it, built from one
// compressed megabyte repeated so that hundreds of megabytes take no time to make. Each piece is
// a raw deflate stream of its own, ended by a full flush, so the pieces join into one stream.
std::string cczOfZeros(const std::string& head, std::uint32_t zeros) {
    auto piece = [](const std::string& bytes, int flush) {
        z_stream zs{};
        deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::string out(deflateBound(&zs, uLong(bytes.size())) + 16, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        zs.avail_in = uInt(bytes.size());
        zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
        zs.avail_out = uInt(out.size());
        deflate(&zs, flush);
        out.resize(out.size() - zs.avail_out);
        deflateEnd(&zs);
        return out;
    };
    const std::uint32_t mb = 1u << 20;
    const std::string megabyte = piece(std::string(mb, '\0'), Z_FULL_FLUSH);
    std::string s =
        cczHeader(std::uint32_t(head.size()) + zeros) + "\x78\xda" + piece(head, Z_FULL_FLUSH);
    for (std::uint32_t i = 0; i < zeros / mb; ++i) s += megabyte;
    s += piece(std::string(zeros % mb, '\0'), Z_FINISH);
    const uLong adlerHead =
        adler32(1, reinterpret_cast<const Bytef*>(head.data()), uInt(head.size()));
    // The Adler-32 of n zero bytes: the first sum stays 1, the second grows by 1 per byte.
    const uLong adlerZeros = (uLong(zeros % 65521) << 16) | 1;
    be32(s, std::uint32_t(adler32_combine(adlerHead, adlerZeros, z_off_t(zeros))));
    return s;
}

TEST_F(PvrCczTest, HeaderClaimsAreCheckedBeforeTheStreamIsInflated) {
    const std::uint32_t declared = std::uint32_t(PvrCcz::kMaxInflatedBytes);
    struct Case {
        const char* label;
        std::uint32_t side;
        const char* reason;
    } cases[] = {
        // 391 KB declaring 384 MB, for a picture of 64 megapixels: over the pixel cap.
        {"huge picture", 8192, "size 8192 x 8192 is over the cap of 16777216 pixels"},
        // A picture of 4 megapixels needs 16 MB: the 384 MB stream is longer than that.
        {"long stream", 2048, "stream of 402653184 bytes is longer than the 16777268 its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Pvr3 p;
        p.w = p.h = c.side;
        const std::string head = p.bytes();
        const std::string file = cczOfZeros(head, declared - std::uint32_t(head.size()));
        EXPECT_LT(file.size(), 400u << 10);
        Log::clear();
        PvrCcz::Image img;
        EXPECT_FALSE(PvrCcz::decode(file, "claim.pvr.ccz", img));
        // The reason comes from the header: nothing past it was inflated.
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find("'claim.pvr.ccz'"), std::string::npos) << Log::lines()[0];
        EXPECT_NE(Log::lines()[0].find(c.reason), std::string::npos) << Log::lines()[0];
    }
    // The same builder makes a file that reads: a 64 x 64 black picture, honest about its size.
    Pvr3 p;
    p.w = p.h = 64;
    PvrCcz::Image img;
    ASSERT_TRUE(PvrCcz::decode(cczOfZeros(p.bytes(), 64 * 64 * 4), "honest", img));
    EXPECT_EQ(img.rgba, Bytes(64 * 64 * 4, 0));
    // A picture at the cap itself is allowed (its header is read, then the stream is short).
    p.w = p.h = 4096;
    Log::clear();
    EXPECT_FALSE(PvrCcz::decode(cczOfZeros(p.bytes(), 100), "at cap", img));
    EXPECT_TRUE(Log::contains("pixel data is truncated")) << Log::lines()[0];
}

TEST_F(PvrCczTest, RecognisesItsHeaders) {
    EXPECT_TRUE(PvrCcz::looksLikePvr("CCZ!...."));
    EXPECT_TRUE(PvrCcz::looksLikePvr("CCZp"));
    EXPECT_TRUE(PvrCcz::looksLikePvr(Pvr3().bytes()));
    EXPECT_TRUE(PvrCcz::looksLikePvr(Pvr2().bytes()));
    EXPECT_FALSE(PvrCcz::looksLikePvr("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(PvrCcz::looksLikePvr(""));
}

}  // namespace
}  // namespace engine
