/*
 * Tests the director's frame loop: when scenes take over, the order of work in a frame, how odd
 * time steps and pauses are counted, and what end() and reset() leave behind. Scene changes are
 * requests that a later frame carries out, so the tests make a request, check that nothing has
 * changed yet, call step(), and then look at the result. A scene that journals its lifecycle makes
 * the order visible, destruction included. The last test covers the geometry of full-screen scenes
 * and layers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::kFrame;

// A scene that writes its lifecycle into a journal as "<name>.<event>".
class JournalScene : public Scene {
  public:
    // The name and journal are set only after init(), so nothing that init() calls may reach
    // note(), which uses the journal pointer unchecked.
    static JournalScene* make(const std::string& name, std::vector<std::string>* journal) {
        auto* s = new JournalScene;
        s->init();
        s->autorelease();
        s->name_ = name;
        s->journal_ = journal;
        return s;
    }
    // Destruction writes to the journal as well, so the vector must still exist when the pool or
    // the director drops the last reference.
    ~JournalScene() override { note("destroyed"); }
    void onEnter() override {
        // The base call comes first in each of these overrides, so an entry means that the scene's
        // own handling of the event is already done.
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exiting");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }

  private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

class DirectorTest : public EngineTest {
  protected:
    JournalScene* make(const std::string& name) { return JournalScene::make(name, &journal); }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, TheFirstSceneRunsOnceFromTheNextFrame) {
    JournalScene* a = make("a");
    director().runWithScene(a);
    // Until the next frame the scene is only pending: it shows up as the next scene, not as the
    // running one.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getNextScene(), a);
    director().runWithScene(make("b"));
    director().runWithScene(nullptr);
    // Both the second scene and the null one are refused with a log line, and a stays the pending
    // scene.
    EXPECT_EQ(Log::count("Director::runWithScene"), 2);
    step();
    EXPECT_EQ(director().getRunningScene(), a);
    // b, refused, goes with the autorelease pool at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.entered", "b.destroyed"}));
}

TEST_F(DirectorTest, ReplaceSwapsAtTheNextFrameAndTheLatestWins) {
    director().runWithScene(make("a"));
    step();
    journal.clear();
    director().replaceScene(nullptr);
    EXPECT_EQ(Log::count("null scene ignored"), 1);
    director().replaceScene(make("b"));
    director().replaceScene(make("c"));
    EXPECT_EQ(director().getRunningScene()->className(), "JournalScene");
    AutoreleasePool::shared().drain();  // b is dropped here: c replaced it
    EXPECT_EQ(journal, std::vector<std::string>{"b.destroyed"});
    journal.clear();
    step();
    // The old scene exits, is cleaned up and is destroyed before the new one enters, so the two
    // are never on stage together.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.exiting", "a.exit", "a.cleanup", "a.destroyed",
                                                 "c.enter", "c.entered"}));
    // Replacing the running scene by itself keeps it.
    journal.clear();
    director().replaceScene(director().getRunningScene());
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DirectorTest, ReplaceBeforeAnySceneRunsItFirst) {
    director().replaceScene(make("a"));
    // With nothing running the call is logged but not refused: the scene becomes the first one.
    EXPECT_EQ(Log::count("no scene runs yet"), 1);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.entered"}));
    director().runWithScene(make("b"));
    EXPECT_EQ(Log::count("already running"), 1);
}

TEST_F(DirectorTest, TheFrameRunsTheSchedulerThenTheSwapThenTheDraw) {
    NullBackend backend;
    director().setRenderBackend(&backend);
    director().runWithScene(make("a"));
    step();
    journal.clear();
    Scene* b = make("b");
    director().replaceScene(b);
    // A one-shot on the running scene still runs in the frame of the swap, before it.
    director().getRunningScene()->scheduleOnce([&](float) { journal.push_back("tick"); }, 0);
    step();
    // The tick in front of everything and b's entry at the end show that the scheduler had
    // finished before the swap began.
    EXPECT_EQ(journal.front(), "tick");
    EXPECT_EQ(journal.back(), "b.entered");
    EXPECT_EQ(backend.visitedString(), "JournalScene:-1");
    EXPECT_EQ(backend.frames(), 2);
    EXPECT_EQ(director().getTotalFrames(), 2u);
    director().setRenderBackend(nullptr);
    step();
    // Without a backend the frame still runs but draws nothing, so the backend's own count stays
    // at 2.
    EXPECT_EQ(backend.frames(), 2);
}

TEST_F(DirectorTest, BadDtCountsZeroAndPauseStopsTheSchedulerUntilAZeroDtFrame) {
    director().runWithScene(Scene::create());
    step();
    std::vector<float> dts;
    director().getRunningScene()->schedule([&](float dt) { dts.push_back(dt); });
    // A new schedule gets 0 on its first update whatever the frame time, so this step is spent
    // before the bad values are tried.
    step(1);  // the zero first update
    for (float bad : {-1.0f, NAN, INFINITY, -INFINITY}) step(1, bad);
    // One zero from the first update and one for each of the four bad values: the callback still
    // runs, but time stands still.
    EXPECT_EQ(dts, (std::vector<float>{0, 0, 0, 0, 0}));
    double before = Clock::now();
    director().pause();
    EXPECT_TRUE(director().isPaused());
    step(10);
    EXPECT_EQ(dts.size(), 5u);
    director().resume();
    EXPECT_FALSE(director().isPaused());
    step(1, 5.0f);  // the time spent paused is not played back
    step(1);
    // The 5 s frame after resume() arrives as the sixth zero, and only the frame after it brings
    // normal time again.
    EXPECT_EQ(dts, (std::vector<float>{0, 0, 0, 0, 0, 0, kFrame}));
    EXPECT_FLOAT_EQ(director().getDeltaTime(), kFrame);
    // The clock counts every frame, paused ones included, but not the zeroed one.
    EXPECT_NEAR(Clock::now() - before, 11 * kFrame, 1e-5);
}

TEST_F(DirectorTest, EndReleasesTheSceneEmptiesTheCachesAndStops) {
    int emptied = 0;
    int id = director().addEndListener([&] { ++emptied; });
    director().runWithScene(make("a"));
    // Four bytes for each of the 4 x 4 pixels, 64 in all.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    Texture* texture = Texture::createWithRgba(4, 4, pixels, false, "end.png");
    TextureCache::shared().addTexture(texture, "end.png");
    SpriteFrameCache::shared().addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)), "end-frame.png");
    step();
    journal.clear();
    director().end();
    // end() only marks the request; the teardown happens in the next frame, so the director still
    // counts as running here.
    EXPECT_TRUE(director().isRunning());
    step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.exiting", "a.exit", "a.cleanup", "a.destroyed"}));
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("end-frame.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey("end.png"), nullptr);
    EXPECT_FALSE(director().isRunning());
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    unsigned long frames = director().getTotalFrames();
    // A frame after the end is not even counted.
    step();
    EXPECT_EQ(director().getTotalFrames(), frames);  // nothing runs any more
    director().replaceScene(make("b"));
    EXPECT_EQ(Log::count("has ended"), 1);
    // reset() brings it back and tells the listeners again.
    director().reset();
    EXPECT_EQ(emptied, 2);
    EXPECT_TRUE(director().isRunning());
    // The listener captures a local variable by reference, so it has to go before this test
    // returns. The reset that follows shows that it is no longer called.
    director().removeEndListener(id);
    director().reset();
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(extraLive(), 0);
}

TEST_F(DirectorTest, ResetRestoresEverything) {
    NullBackend backend;
    director().setRenderBackend(&backend);
    director().setAnimationInterval(1.0 / 30);
    // Zero is refused with a log line and the earlier 1/30 stays in force.
    director().setAnimationInterval(0);
    EXPECT_EQ(Log::count("invalid interval"), 1);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
    director().setDisplayStats(true);
    View::shared().setFrameSize(1920, 1080);
    View::shared().setDesignResolutionSize(800, 600, ResolutionPolicy::ExactFit);
    Layer* layer = Layer::create();
    layer->setKeypadEnabled(true);
    layer->setTouchEnabled(true);
    Scene* s = Scene::create();
    s->addChild(layer);
    director().runWithScene(s);
    step(3);
    director().pause();
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().isPaused());
    // From here the values are the defaults a reset returns to, each of them changed above: 1/60
    // s, no stats, 1024 x 768, no backend.
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_EQ(director().getWinSize(), Size(1024, 768));
    EXPECT_EQ(View::shared().getFrameSize(), Size(1024, 768));
    EXPECT_EQ(director().getTotalFrames(), 0u);
    EXPECT_EQ(director().getRenderBackend(), nullptr);
    EXPECT_DOUBLE_EQ(Clock::now(), 0);
    EXPECT_EQ(extraLive(), 0);
    // A first scene can be given again.
    director().runWithScene(Scene::create());
    step();
    EXPECT_NE(director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ScenesAndLayersCoverTheDesignScreenAndTurnAboutTheirCentre) {
    View::shared().setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    for (Node* n : {static_cast<Node*>(Scene::create()), static_cast<Node*>(Layer::create())}) {
        EXPECT_EQ(n->getContentSize(), Size(1024, 768));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        // The anchor is the centre, but the position ignores it, so the box starts at the origin
        // and not at (-512, -384).
        EXPECT_EQ(n->boundingBox(), Rect(0, 0, 1024, 768));
        n->setScale(0.5f);
        // Scaling keeps the centre (512, 384) fixed: half of 1024 x 768 is 512 x 384, so the
        // corner lies at 512 - 256 = 256 and 384 - 192 = 192.
        EXPECT_EQ(n->boundingBox(), Rect(256, 192, 512, 384));
        n->setScale(1);
        n->setRotation(180);
        // Half a turn about the centre carries the corner at the origin to the opposite one,
        // (1024, 768); float trigonometry leaves a small error, hence the tolerance.
        Vec2 corner = n->convertToWorldSpace({0, 0});
        EXPECT_NEAR(corner.x, 1024, 1e-3);
        EXPECT_NEAR(corner.y, 768, 1e-3);
    }
}

}  // namespace
}  // namespace engine
