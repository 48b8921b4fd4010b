// The built pack against the manifest: every name loads through the engine, letter for letter.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "PackFixture.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PvrCcz.h"
#include "engine/audio/SdlMixerSoundBackend.h"
#include "engine/scene/ParticleSystem.h"

namespace packtest {

namespace fs = std::filesystem;
using engine::PlistValue;
using engine::SpriteFrameCache;
using engine::TextureCache;

namespace {

// Binary mode keeps every byte as stored, which the size and offset checks below depend on. A file
// that can't be opened gives an empty string, so a caller has to test the size before it indexes
// into the result.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Share of pixels whose colour or alpha differs by more than a little between two frames of one
// size; 1 when the sizes differ.
double changedShare(const engine::SpriteFrame* a, const engine::SpriteFrame* b) {
    // Each frame is a rectangle inside its texture, and the two may lie on different sheets with
    // different widths, so each side keeps its own origin and row width. Pixels are read straight
    // across the rectangle, which holds only for frames that aren't stored rotated.
    const auto& ra = a->getRect();
    const auto& rb = b->getRect();
    int w = static_cast<int>(ra.size.width), h = static_cast<int>(ra.size.height);
    if (w != static_cast<int>(rb.size.width) || h != static_cast<int>(rb.size.height)) return 1;
    const auto& pa = a->getTexture()->pixels();
    const auto& pb = b->getTexture()->pixels();
    int wa = a->getTexture()->width(), wb = b->getTexture()->width();
    long changed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are four bytes each, row after row. On a sheet 2048 wide with the frame's
            // origin at (10, 3), pixel (2, 1) starts at ((3 + 1) * 2048 + 10 + 2) * 4 = 32816.
            const uint8_t* p =
                &pa[((static_cast<size_t>(ra.origin.y) + y) * wa + ra.origin.x + x) * 4];
            const uint8_t* q =
                &pb[((static_cast<size_t>(rb.origin.y) + y) * wb + rb.origin.x + x) * 4];
            for (int c = 0; c < 4; ++c) {
                // One channel is enough to count the pixel, and the break keeps it from being
                // counted again for the others. A difference of 24 is still ignored; 25 counts.
                if (std::abs(p[c] - q[c]) > 24) {
                    ++changed;
                    break;
                }
            }
        }
    }
    // A frame of no area gives 0 / 0.0, which is NaN, and that fails the caller's greater-than
    // check.
    return double(changed) / (static_cast<double>(w) * h);
}

// Walks the MPEG audio frames of an MP3: they must chain from the first byte to the last.
// Returns the frame count (0 on any fault) and the sample rate and channel mode of the first.
int mp3Frames(const std::string& b, int& rate, int& mode, std::string& why) {
    // Bit rates in kbit/s, indexed by the header's four-bit field: br1 for MPEG 1, br2 for the
    // later low-rate versions. Index 0 is only a filler and 15 has no entry; the header check
    // below turns both away before the lookup.
    static const int br1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int br2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int sr[3][3] = {
        {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    // A tag would fail the sync test anyway, as 'I' isn't 0xFF. Testing for it first gives a
    // reason that names the real cause.
    if (b.compare(0, 3, "ID3") == 0) {
        why = "starts with an ID3 tag";
        return 0;
    }
    size_t pos = 0;
    int frames = 0;
    while (pos + 4 <= b.size()) {
        auto u = [&](size_t i) { return static_cast<unsigned char>(b[pos + i]); };
        // A frame header opens with eleven set bits: the whole first byte and the top three bits
        // of the second. Since pos was moved by the computed length of the frame before, a failure
        // here can also mean that the previous header gave a wrong length.
        if (u(0) != 0xFF || (u(1) & 0xE0) != 0xE0) {
            why = "lost frame sync at byte " + std::to_string(pos);
            return 0;
        }
        int version = (u(1) >> 3) & 3, layer = (u(1) >> 1) & 3;
        int bri = u(2) >> 4, sri = (u(2) >> 2) & 3, pad = (u(2) >> 1) & 1;
        // Version 1 and sample rate index 3 are reserved values, and layer 1 is how the header
        // writes Layer III. After this test both table lookups are in range and the rate can't be
        // zero.
        if (version == 1 || layer != 1 || bri == 0 || bri == 15 || sri == 3) {
            why = "bad frame header at byte " + std::to_string(pos);
            return 0;
        }
        // Turns the header's version code into a row of sr: 3 (MPEG 1) gives row 2, 2 (MPEG 2)
        // gives row 1, and 0 (MPEG 2.5) gives row 0.
        int v = version == 3 ? 2 : (version == 2 ? 1 : 0);
        int rateHere = sr[v][sri];
        int kbps = (v == 2 ? br1 : br2)[bri];
        // Bytes in the frame, header included, rounded down as the format requires. At 32 kbit/s
        // and 22050 Hz, 72000 * 32 / 22050 gives 104, or 105 with the padding bit set. The tables
        // allow no length under 24, so pos moves on in each round and the loop ends.
        size_t len = static_cast<size_t>((v == 2 ? 144000 : 72000) * kbps / rateHere + pad);
        // Only the first frame fills in rate and mode. Later frames may use another bit rate,
        // since each length comes from its own header.
        if (frames == 0) {
            rate = rateHere;
            mode = u(3) >> 6;
        }
        pos += len;
        ++frames;
    }
    // The loop also ends when one to three bytes are left, too few for a header, so stray bytes
    // after the last frame are refused here too.
    if (pos != b.size()) {
        why = "the last frame runs past the end of the file";
        return 0;
    }
    return frames;
}

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, which is 22050. The top byte is
// widened to unsigned before its shift, because a value of 0x80 or more moved up 24 bits wouldn't
// fit a signed int. The caller must make sure that at + 3 is inside the string.
uint32_t le32(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The result is unsigned; the sound test casts it to int16_t where the two bytes are a signed
// sample.
uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

TEST_F(PackTest, EveryPictureDecodesAtItsListedSize) {
    int count = 0;
    for (const auto& e : manifest().images()) {
        // Pictures that belong to an atlas have no file of their own; the next test looks them up
        // as frames.
        if (!e.atlas.empty()) continue;
        engine::Texture* t = TextureCache::shared().addImage(e.name);
        ASSERT_NE(t, nullptr) << e.name << ": " << lastLog();
        EXPECT_EQ(t->width(), e.width) << e.name;
        EXPECT_EQ(t->height(), e.height) << e.name;
        // Drops each picture before the next one loads, so the whole pack isn't held in memory at
        // once. t must not be used after this.
        TextureCache::shared().removeTextureForKey(e.name);
        ++count;
    }
    // Without this, a manifest that listed no loose pictures would pass with the loop body never
    // reached.
    EXPECT_GT(count, 40);
}

TEST_F(PackTest, EveryFrameLoadsFromTheAtlasItsScreenLoads) {
    for (const auto& atlas : manifest().atlases()) {
        SCOPED_TRACE(atlas.name);
        // Names may repeat across atlases (the word boards), and the cache keeps the first frame
        // of a name: each atlas is checked on its own.
        SpriteFrameCache::shared().reset();
        ASSERT_TRUE(loadAtlas(atlas.name)) << lastLog();
        engine::Texture* sheet = nullptr;
        for (const auto& e : manifest().images()) {
            if (e.atlas != atlas.name) continue;
            engine::SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName(e.name);
            ASSERT_NE(f, nullptr) << e.name;
            EXPECT_FALSE(f->isRotated()) << e.name;
            // A manifest width of zero or less means no size is listed, so only the frame's
            // presence, rotation and sheet are checked.
            if (e.width > 0) {
                EXPECT_EQ(f->getOriginalSize().width, e.width) << e.name;
                EXPECT_EQ(f->getOriginalSize().height, e.height) << e.name;
            }
            // The first listed frame sets the sheet, and the later ones must share its texture
            // object. If the manifest lists no picture for this atlas, sheet stays null and the
            // assertion after the loop fails.
            if (!sheet) sheet = f->getTexture();
            EXPECT_EQ(f->getTexture(), sheet)
                << e.name << " is not on " << atlas.name << ".pvr.ccz";
        }
        ASSERT_NE(sheet, nullptr);
        EXPECT_LE(sheet->width(), 2048);
        EXPECT_LE(sheet->height(), 2048);
        // The frames go before the textures, because a sheet still referred to by cached frames
        // would not count as unused.
        SpriteFrameCache::shared().removeSpriteFramesFromFile(atlas.name + ".plist");
        TextureCache::shared().removeUnusedTextures();
    }
}

TEST_F(PackTest, NumberedFramesRunFromOneToTheirCountAndEachDiffersFromTheLast) {
    for (const auto& seq : manifest().sequences()) {
        SCOPED_TRACE(seq.prefix);
        SpriteFrameCache::shared().reset();
        ASSERT_TRUE(loadAtlas(seq.atlas)) << lastLog();
        auto frame = [&](int i) {
            return SpriteFrameCache::shared().spriteFrameByName(seq.prefix + std::to_string(i) +
                                                                ".png");
        };
        // Probing just outside both ends ties the pack to the manifest's count: for a count of 5,
        // frames 0 and 6 must be missing and 1 to 5 present.
        EXPECT_EQ(frame(0), nullptr);
        EXPECT_EQ(frame(seq.count + 1), nullptr) << "more frames than the game counts";
        for (int i = 1; i <= seq.count; ++i) {
            ASSERT_NE(frame(i), nullptr) << "frame " << i;
            // An animation must be seen to run: neighbouring frames differ visibly.
            if (i > 1) {
                // In a frame of 100 by 100 pixels, 0.004 is 40 pixels, so at least 41 must change.
                // Two neighbours of different size give 1 and pass.
                EXPECT_GT(changedShare(frame(i - 1), frame(i)), 0.004)
                    << "frames " << i - 1 << ", " << i;
            }
        }
    }
}

TEST_F(PackTest, LayoutListsHoldTheKeysAndNamesTheirScreensRead) {
    for (const auto& layout : manifest().layouts()) {
        SCOPED_TRACE(layout.name);
        PlistValue root = engine::Plist::readAsset(layout.name);
        ASSERT_TRUE(root.isDict()) << lastLog();
        for (const auto& check : layout.lists) {
            const PlistValue& arr = root[check.path];
            ASSERT_TRUE(arr.isArray()) << check.path;
            ASSERT_GT(arr.size(), 0u) << check.path;
            for (size_t i = 0; i < arr.size(); ++i) {
                // Each alternative is a set of keys, and an entry passes if it holds every key of
                // at least one set. With the sets {a, b} and {c}, an entry with only a fails,
                // while one with only c passes.
                bool any = false;
                for (const auto& keys : check.alternatives) {
                    bool all = true;
                    for (const auto& k : keys) all = all && arr[i].has(k);
                    any = any || all;
                }
                EXPECT_TRUE(any) << check.path << "[" << i << "] lacks keys";
            }
        }
        for (const auto& refs : layout.refs) {
            // A reference may be met by any of the atlases listed with it, so these are loaded
            // together. The reset stops frames from an earlier reference list from hiding a
            // missing name.
            SpriteFrameCache::shared().reset();
            for (const auto& a : refs.atlases) ASSERT_TRUE(loadAtlas(a)) << a;
            for (const auto& entry : root[refs.path].arrayItems()) {
                for (const auto& key : refs.keys) {
                    // A missing key is no failure here; which keys an entry must have is settled
                    // by the lists above.
                    if (!entry.has(key)) continue;
                    std::string v = entry[key].asString();
                    if (refs.kind == "file") {
                        EXPECT_NE(TextureCache::shared().addImage(v), nullptr) << v;
                    } else if (refs.kind == "prefix2") {
                        EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName(v + "1.png"),
                                  nullptr)
                            << v;
                        EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName(v + "2.png"),
                                  nullptr)
                            << v;
                    } else {
                        EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName(v), nullptr)
                            << key << " " << v;
                    }
                }
            }
        }
    }
}

TEST_F(PackTest, ParticleDescriptionsHaveEveryKeyAndTheirTexture) {
    static const char* keys[] = {"maxParticles",
                                 "duration",
                                 "emitterType",
                                 "angle",
                                 "angleVariance",
                                 "speed",
                                 "speedVariance",
                                 "sourcePositionVariancex",
                                 "sourcePositionVariancey",
                                 "particleLifespan",
                                 "particleLifespanVariance",
                                 "startColorRed",
                                 "startColorGreen",
                                 "startColorBlue",
                                 "startColorAlpha",
                                 "startColorVarianceRed",
                                 "startColorVarianceAlpha",
                                 "finishColorRed",
                                 "finishColorAlpha",
                                 "finishColorVarianceRed",
                                 "startParticleSize",
                                 "startParticleSizeVariance",
                                 "finishParticleSize",
                                 "finishParticleSizeVariance",
                                 "rotationStart",
                                 "rotationEnd",
                                 "gravityx",
                                 "gravityy",
                                 "radialAcceleration",
                                 "tangentialAcceleration",
                                 "maxRadius",
                                 "minRadius",
                                 "rotatePerSecond",
                                 "blendFuncSource",
                                 "blendFuncDestination",
                                 "textureFileName"};
    for (const auto& p : manifest().particles()) {
        SCOPED_TRACE(p.name);
        PlistValue d = engine::Plist::readAsset(p.name);
        ASSERT_TRUE(d.isDict()) << lastLog();
        // An expectation rather than an assertion, so one run reports all the missing keys of a
        // description.
        for (const char* k : keys) EXPECT_TRUE(d.has(k)) << k;
        EXPECT_GT(d["maxParticles"].asInt(), 0);
        EXPECT_GT(d["particleLifespan"].asFloat(), 0.0f);
        // A finite effect: the celebration and the bursts remove themselves when done.
        EXPECT_GT(d["duration"].asFloat(), 0.0f);
        EXPECT_NE(TextureCache::shared().addImage(d["textureFileName"].asString()), nullptr);
        // The engine's particle system reads it without falling back on any default.
        engine::Log::clear();
        // The log was emptied just before, so the count below sees only lines that name this
        // description and were written from this call on.
        engine::ParticleSystem* system = engine::ParticleSystem::create(p.name);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTotalParticles(), d["maxParticles"].asInt());
        EXPECT_FLOAT_EQ(system->getDuration(), d["duration"].asFloat());
        EXPECT_EQ(engine::Log::count(p.name), 0) << lastLog();
    }
}

TEST_F(PackTest, SoundsAreWellFormedAndDecodeThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The dummy driver is chosen before the mixer exists, so that SDL needs no sound device.
        // The inner block destroys the mixer before the variable is removed.
        engine::SdlMixerSoundBackend mixer;
        for (const auto& s : manifest().sounds()) {
            SCOPED_TRACE(s.name);
            std::string b = readBytes(packDir() + "/" + s.name);
            // The WAV checks read fixed offsets up to byte 43. This makes those reads valid and
            // also fails a missing file, which reads as empty.
            ASSERT_GT(b.size(), 44u);
            if (s.name.size() > 4 && s.name.compare(s.name.size() - 4, 4, ".wav") == 0) {
                ASSERT_EQ(b.compare(0, 4, "RIFF"), 0);
                // The RIFF size leaves out its own first 8 bytes, and the data size below leaves
                // out the whole 44-byte header. A file of 1044 bytes must say 1036 here and 1000
                // there.
                EXPECT_EQ(le32(b, 4), b.size() - 8);
                ASSERT_EQ(b.compare(8, 8, "WAVEfmt "), 0);
                EXPECT_EQ(le16(b, 20), 1);  // PCM
                EXPECT_EQ(le16(b, 22), 1);  // mono
                EXPECT_EQ(le32(b, 24), 22050u);
                EXPECT_EQ(le16(b, 34), 16);
                // Finding "data" at byte 36 means that no other chunk sits between the format and
                // the samples, which the fixed offsets and the loop from 44 rely on.
                ASSERT_EQ(b.compare(36, 4, "data"), 0);
                EXPECT_EQ(le32(b, 40), b.size() - 44);
                int loudest = 0;
                for (size_t i = 44; i + 1 < b.size(); i += 2)
                    loudest = std::max(loudest, std::abs(int16_t(le16(b, i))));
                // The peak must pass about a quarter of the 16-bit range.
                EXPECT_GT(loudest, 8000) << "silent";
            } else {
                int rate = 0, mode = 0;
                std::string why;
                int frames = mp3Frames(b, rate, mode, why);
                ASSERT_GT(frames, 2) << why;
                EXPECT_EQ(rate, 22050);
                EXPECT_EQ(mode, 3) << "mono";
                // A spoken word or an effect lasts at least a tenth of a second.
                EXPECT_GT(frames * 576.0 / rate, 0.1);
            }
            // The checks above cover only the file's structure; here the mixer has to load the
            // sound itself.
            mixer.preloadEffect(s.name);
            ASSERT_TRUE(mixer.isAudioOpen()) << lastLog();
            EXPECT_TRUE(mixer.isEffectLoaded(s.name)) << lastLog();
            mixer.unloadEffect(s.name);
        }
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(PackTest, ThePackHoldsExactlyTheFilesTheManifestNames) {
    std::set<std::string> expected;
    for (const auto& e : manifest().images()) {
        if (e.atlas.empty()) expected.insert(e.name);
    }
    for (const auto& a : manifest().atlases()) {
        expected.insert(a.name + ".plist");
        expected.insert(a.name + ".pvr.ccz");
    }
    for (const auto& l : manifest().layouts()) expected.insert(l.name);
    for (const auto& p : manifest().particles()) expected.insert(p.name);
    for (const auto& s : manifest().sounds()) expected.insert(s.name);
    std::set<std::string> found;
    for (const auto& f : fs::directory_iterator(packDir()))
        found.insert(f.path().filename().string());
    // Comparing whole sets fails on a missing file and on a leftover one alike. The directory walk
    // doesn't descend, so a subfolder would show up as one unexpected name.
    EXPECT_EQ(found, expected);
}

}  // namespace packtest
