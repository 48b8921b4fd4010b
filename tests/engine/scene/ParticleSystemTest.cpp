#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>

#include "NodesFixture.h"
#include "engine/assets/Texture.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {
namespace {

using testing::kFrame;
using testing::NodesTest;

// A complete gravity-mode description: straight up at 60 points/s, no variance, no gravity.
PlistValue burst(int maxParticles, float duration, float life) {
    PlistValue d = PlistValue::dict();
    auto real = [&](const char* k, double v) { d.set(k, PlistValue::real(v)); };
    d.set("maxParticles", PlistValue::integer(maxParticles));
    real("duration", duration);
    d.set("emitterType", PlistValue::integer(0));
    real("angle", 90);
    real("particleLifespan", life);
    real("speed", 60);
    real("startParticleSize", 8);
    real("finishParticleSize", -1);
    for (const char* k :
         {"angleVariance", "speedVariance", "sourcePositionVariancex", "sourcePositionVariancey",
          "particleLifespanVariance", "startParticleSizeVariance", "finishParticleSizeVariance",
          "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
          "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
          "tangentialAcceleration", "tangentialAccelVariance"})
        real(k, 0);
    for (const char* c : {"Red", "Green", "Blue", "Alpha"}) {
        real((std::string("startColor") + c).c_str(), 1);
        real((std::string("finishColor") + c).c_str(), 1);
        real((std::string("startColorVariance") + c).c_str(), 0);
        real((std::string("finishColorVariance") + c).c_str(), 0);
    }
    d.set("blendFuncSource", PlistValue::integer(770));
    d.set("blendFuncDestination", PlistValue::integer(1));
    d.set("textureFileName", PlistValue::string("spark.png"));
    return d;
}

std::string gzip(const std::string& in) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // +16: gzip wrapper
    std::string out(deflateBound(&zs, uLong(in.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string base64(const std::string& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(static_cast<unsigned char>(in[i])) << 16;
        if (i + 1 < in.size()) v |= unsigned(static_cast<unsigned char>(in[i + 1])) << 8;
        if (i + 2 < in.size()) v |= unsigned(static_cast<unsigned char>(in[i + 2]));
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
        if (out.size() % 77 == 76) out += '\n';  // tools wrap their lines
    }
    return out;
}

class ParticleSystemTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePicture("spark.png", 4, 4);
        Random::seed(1);
    }
    ParticleSystem* addSystem(const PlistValue& d, const std::string& name = "test.plist") {
        writeAsset(name, Plist::toXml(d));
        ParticleSystem* p = ParticleSystem::create(name);
        p->setPosition(512, 384);
        scene_->addChild(p);
        return p;
    }
};

TEST_F(ParticleSystemTest, BurstRemovesItselfWhenItsLastParticleIsGone) {
    TextureCache::shared().addImage("spark.png");  // the cache keeps it: not part of the count
    const int before = extraLive();
    RefPtr<ParticleSystem> p = addSystem(burst(10, 0.1f, 0.5f));  // watched after it leaves
    p->setAutoRemoveOnFinish(true);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20);
    EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);
    int frame = 0, drawn = 0, removedAt = 0, lastAlive = 0;
    while (frame < 120 && !removedAt) {
        step();
        ++frame;
        if (p->getParent()) {
            drawn += int(backend_.frameQuads().size());
            if (p->getParticleCount() > 0) lastAlive = frame;
        } else {
            removedAt = frame;
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_FALSE(p->isActive());
    // Emission stops after 0.1 s; the last particle, born by then, lives 0.5 s more.
    EXPECT_GE(removedAt * kFrame, 0.55f);
    EXPECT_LE(removedAt * kFrame, 0.65f);
    EXPECT_EQ(lastAlive, removedAt - 1);  // leaves in the update that ends its last particle
    EXPECT_EQ(p->referenceCount(), 1u);   // only the test holds it now
    p.reset();
    EXPECT_EQ(extraLive(), before);
}

TEST_F(ParticleSystemTest, MissingKeysAreDefaultedAndNamedInOneLogLine) {
    PlistValue d = PlistValue::dict();
    d.set("maxParticles", PlistValue::real(30.0));      // an integer stored as a real
    d.set("particleLifespan", PlistValue::integer(2));  // a real stored as an integer
    d.set("speed", PlistValue::string("12.5"));         // a number stored as text
    d.set("textureFileName", PlistValue::string("spark.png"));
    ParticleSystem* p = addSystem(d, "sparse.plist");
    const auto lines = Log::lines();
    ASSERT_EQ(Log::count("sparse.plist"), 1);
    EXPECT_TRUE(Log::contains("duration"));
    EXPECT_TRUE(Log::contains("gravityx"));
    EXPECT_TRUE(Log::contains("startColorVarianceAlpha"));
    EXPECT_FALSE(Log::contains("maxRadius"));  // radial keys are not asked of a gravity emitter
    EXPECT_EQ(p->getTotalParticles(), 30);
    EXPECT_FLOAT_EQ(p->getLife(), 2);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 15);
    EXPECT_FLOAT_EQ(p->getSpeed(), 12.5f);
    EXPECT_FLOAT_EQ(p->getDuration(), -1);
    EXPECT_FLOAT_EQ(p->getAngle(), 90);
    EXPECT_FLOAT_EQ(p->getStartSize(), 32);
    EXPECT_EQ(p->getBlendMode(), BlendMode::Alpha);
    step(600);  // endless: still emitting after 10 s, at most maxParticles alive
    EXPECT_TRUE(p->isActive());
    // A death makes room; the next birth follows within 1/15 s.
    EXPECT_NEAR(p->getParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, CountsOverWhatAFrameAffordsAreCappedWithOneLine) {
    // One past the cap and an ordinary count a hand-made file could ask for are capped with a
    // line naming the file; the cap itself is taken as it is.
    struct Case {
        double asked;
        int kept;
        bool logged;
    } cases[] = {{ParticleSystem::kMaxParticles, ParticleSystem::kMaxParticles, false},
                 {ParticleSystem::kMaxParticles + 1, ParticleSystem::kMaxParticles, true},
                 {100000, ParticleSystem::kMaxParticles, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Log::clear();
        PlistValue d = burst(10, -1, 1);
        d.set("maxParticles", PlistValue::real(c.asked));
        ParticleSystem* p = addSystem(d, "many.plist");
        EXPECT_EQ(p->getTotalParticles(), c.kept);
        EXPECT_EQ(Log::count("many.plist"), c.logged ? 1 : 0);
        step(90);  // emitting for 1.5 s at the capped rate stays within the cap
        EXPECT_LE(p->getParticleCount(), c.kept);
        EXPECT_GT(p->getParticleCount(), c.kept / 2);
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(ParticleSystemTest, HugeCountsAreCappedNotTrusted) {
    PlistValue d = burst(10, -1, 1);
    d.set("maxParticles", PlistValue::real(1e12));  // far past what an int holds
    d.set("blendFuncSource", PlistValue::real(1e30));
    ParticleSystem* p = addSystem(d, "huge.plist");
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_EQ(Log::count("huge.plist"), 1);
    EXPECT_TRUE(Log::contains("over the cap"));
    EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);  // destination 1 still decides
    step(2);  // one frame of emission at the capped rate stays within the cap
    EXPECT_LE(p->getParticleCount(), ParticleSystem::kMaxParticles);
    EXPECT_GT(p->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MissingFileGivesAnEmptySystemThatStillRemovesItself) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("nothing.plist");
    ASSERT_NE(p.get(), nullptr);
    EXPECT_EQ(Log::count("nothing.plist"), 1);
    EXPECT_FALSE(p->isActive());
    p->setAutoRemoveOnFinish(true);
    scene_->addChild(p.get());
    step(2);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// A life of 0 plus or minus a variance is a burst: every particle at once, in its first update.
TEST_F(ParticleSystemTest, ZeroLifeWithVarianceEmitsAtOnce) {
    PlistValue d = burst(40, 0.1f, 0);
    d.set("particleLifespanVariance", PlistValue::real(1));
    ParticleSystem* p = addSystem(d);
    step(2);  // added, then its first update
    // Those drawn a life of 0 or less are gone at once; the others live up to 1 s.
    EXPECT_GT(p->getParticleCount(), 5);
    EXPECT_LT(p->getParticleCount(), 40);
    EXPECT_FALSE(backend_.frameQuads().empty());
    step(90);  // emission stops at 0.1 s; the longest life is 1 s
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SeededRunsRepeatExactly) {
    PlistValue d = burst(50, -1, 1);
    d.set("angleVariance", PlistValue::real(180));
    d.set("speedVariance", PlistValue::real(40));
    d.set("startColorVarianceRed", PlistValue::real(0.5));
    auto run = [&] {
        Random::seed(42);
        ParticleSystem* p = addSystem(d);
        step(30);
        std::vector<Quad> quads = backend_.frameQuads();
        p->removeFromParentAndCleanup(true);
        return quads;
    };
    const std::vector<Quad> first = run(), second = run();
    ASSERT_GT(first.size(), 10u);
    ASSERT_EQ(first.size(), second.size());
    bool spread = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].pos[0], second[i].pos[0]);
        EXPECT_EQ(first[i].color, second[i].color);
        spread |= first[i].pos[0].x != first[0].pos[0].x;
    }
    EXPECT_TRUE(spread);  // the variances did vary
}

TEST_F(ParticleSystemTest, TheBirthPlaceDrawsXBeforeYOnEveryCompiler) {
    // The system's own generator, seeded as the system seeds it: after the life span's draw,
    // x then y. With the two draws in one call's arguments their order was the compiler's, and
    // builds for x86-64 and ARM put the same seed's particles in other places.
    PlistValue d = burst(600, -1, 10);
    d.set("speed", PlistValue::real(0));
    d.set("sourcePositionVariancex", PlistValue::real(100));
    d.set("sourcePositionVariancey", PlistValue::real(1000));
    Random::seed(77);
    std::mt19937 rng(Random::next());
    rng();  // the life span's variance
    const double x = double(rng()) / 4294967295.0 * 2.0 - 1.0;
    const double y = double(rng()) / 4294967295.0 * 2.0 - 1.0;
    Random::seed(77);
    addSystem(d);
    for (int i = 0; i < 10 && backend_.frameQuads().empty(); ++i) step();
    ASSERT_EQ(backend_.frameQuads().size(), 1u);
    const Quad q = backend_.frameQuads().at(0);
    const Vec2 born = (q.pos[0] + q.pos[3]) / 2 - Vec2(512, 384);
    EXPECT_NEAR(born.x, 100 * x, 1e-3);
    EXPECT_NEAR(born.y, 1000 * y, 1e-2);
}

TEST_F(ParticleSystemTest, GravityAndRadialParticlesMoveAsTheirModeSays) {
    // 250 particles (the cap) of 250/60 s: one born per frame. The oldest is followed for one
    // second.
    const float life = 250 / 60.f;
    auto oldestAfterOneSecond = [&](const PlistValue& d) {
        ParticleSystem* p = addSystem(d, "mode.plist");
        for (int i = 0; i < 10 && backend_.frameQuads().empty(); ++i) step();
        EXPECT_EQ(backend_.frameQuads().size(), 1u);  // born and moved by one frame
        step(60);
        const Quad q = backend_.frameQuads().at(0);
        p->removeFromParentAndCleanup(true);
        step();
        return (q.pos[0] + q.pos[3]) / 2 - Vec2(512, 384);
    };
    const float age = 61 * kFrame;
    const Vec2 up = oldestAfterOneSecond(burst(250, -1, life));
    EXPECT_NEAR(up.x, 0, 1e-3);
    EXPECT_NEAR(up.y, 60 * age, 0.05);  // 60 points/s straight up

    PlistValue r = burst(250, -1, life);
    r.set("emitterType", PlistValue::integer(1));
    r.set("angle", PlistValue::real(0));
    r.set("maxRadius", PlistValue::real(100));
    r.set("minRadius", PlistValue::real(0));
    r.set("rotatePerSecond", PlistValue::real(90));
    for (const char* k : {"maxRadiusVariance", "rotatePerSecondVariance"})
        r.set(k, PlistValue::real(0));
    Log::clear();
    const Vec2 round = oldestAfterOneSecond(r);
    EXPECT_FALSE(Log::contains("mode.plist"));  // complete: nothing defaulted
    // From angle 0 at radius 100 toward the centre over the life, a quarter turn per second.
    EXPECT_NEAR(std::atan2(round.y, round.x) * 180 / 3.14159265f, 90 * age, 0.05);
    EXPECT_NEAR(round.length(), 100 - 100 / life * age, 0.05);
}

TEST_F(ParticleSystemTest, EmbeddedPictureWinsOverTheFileName) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const std::string pngPath = (root_ / "embedded.png").string();
    ASSERT_EQ(IMG_SavePNG(s, pngPath.c_str()), 0);
    SDL_FreeSurface(s);
    std::string png;
    ASSERT_TRUE(FileUtils::readWholeFile(pngPath, png));

    PlistValue d = burst(5, -1, 1);
    d.set("textureImageData", PlistValue::string(base64(gzip(png))));
    ParticleSystem* p = addSystem(d);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->width(), 3);
    EXPECT_EQ(p->getTexture()->height(), 5);
    EXPECT_EQ(p->getTexture()->pixels()[0], 255);

    d.set("textureImageData", PlistValue::string("not base-64 at all!"));
    ParticleSystem* broken = addSystem(d, "broken.plist");
    EXPECT_EQ(Log::count("broken.plist"), 1);
    ASSERT_NE(broken->getTexture(), nullptr);  // the file name still works
    EXPECT_EQ(broken->getTexture()->width(), 4);
    EXPECT_EQ(broken->describeFrame(), "spark.png");
}

TEST_F(ParticleSystemTest, StopAndResetControlEmission) {
    ParticleSystem* p = addSystem(burst(20, -1, 1));
    step(31);
    EXPECT_GT(p->getParticleCount(), 5);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    const int alive = p->getParticleCount();
    step(10);
    EXPECT_EQ(p->getParticleCount(), alive);  // none born, none old enough to die yet
    step(60);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene_);  // not auto-removing
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(31);
    EXPECT_GT(p->getParticleCount(), 5);
}

}  // namespace
}  // namespace engine
