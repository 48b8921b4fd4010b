/*
 * Runs a fade between two screens whose layers write each lifecycle call and input event to a
 * shared journal, then checks the order of the entries. The fixture starts with screen 1 running
 * and an empty journal, so what follows belongs to the transition. Time advances by steps of 1/60
 * s, and the fade's first update counts none, which the frame counts allow for. Further tests
 * watch the veil's opacity, input during the fade, and the release of objects when the fade is cut
 * short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodesFixture.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

using testing::NodesTest;

// Lives outside the screens because they still write to it from their destructors.
std::vector<std::string> journal;

// A screen's layer that notes its lifecycle and its input as "<tag>.<event>".
class Screen : public Layer {
  public:
    static Scene* make(int tag) {
        auto* layer = new Screen;
        layer->init();
        // Hands over the creating reference, so the scene that takes the layer as a child keeps it
        // alive and "destroyed" can be noted when that scene goes.
        layer->autorelease();
        layer->setTag(tag);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        Scene* scene = Scene::create();
        scene->addChild(layer);
        return scene;
    }
    ~Screen() override { note("destroyed"); }
    void onEnter() override {
        // The base class runs first in these overrides, so an entry means that the step has been
        // completed.
        Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Layer::onExit();
        note("exit");
    }
    void cleanup() override {
        Layer::cleanup();
        note("cleanup");
    }
    bool onTouchBegan(Touch*) override {
        note("touch");
        return true;
    }
    void keyBackClicked() override { note("back"); }
    void note(const char* what) { journal.push_back(std::to_string(getTag()) + "." + what); }
};

class TransitionFadeTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        journal.clear();
        director().replaceScene(Screen::make(1));
        // The replacement takes effect during the step. The entries of screen 1's own entrance are
        // then dropped.
        step();
        journal.clear();
        // Counted with one screen running, so a finished transition to another such screen should
        // return to the same number.
        baselineWithFirstScreen_ = extraLive();
    }
    void TearDown() override {
        NodesTest::TearDown();
        // Cleared after the base teardown, so that entries written by screens destroyed there do
        // not stay for the next test.
        journal.clear();
    }
    int baselineWithFirstScreen_ = 0;
};

TEST_F(TransitionFadeTest, InSceneEntersAtTheStartAndOutSceneExitsAtTheEnd) {
    Scene* in = Screen::make(2);
    TransitionFade* fade = TransitionFade::create(0.3f, in);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isTransition());
    director().replaceScene(fade);
    step();
    EXPECT_EQ(director().getRunningScene(), fade);
    EXPECT_EQ(journal, (std::vector<std::string>{"1.leaving", "2.enter"}));
    journal.clear();

    // 0.3 s after the transition's first update (which counts no time), the director swaps.
    int frames = 0;
    // The limit of 40 frames makes a fade that never ends fail the count below instead of hanging.
    while (director().getRunningScene() != in && frames < 40) {
        step();
        ++frames;
    }
    // One update without time, then 0.3 * 60 = 18 frames.
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1.exit", "2.entered", "1.cleanup", "1.destroyed"}));
    step(5);
    EXPECT_EQ(journal.size(), 4u);                     // the in-scene is not entered again
    EXPECT_EQ(extraLive(), baselineWithFirstScreen_);  // the out-screen and the fade are freed
}

TEST_F(TransitionFadeTest, NoTouchOrKeyReachesEitherSceneWhileItRuns) {
    director().replaceScene(TransitionFade::create(0.3f, Screen::make(2)));
    // Five frames are well inside a fade that takes 19 after its start, while the 30 further steps
    // below run past its end.
    step(5);
    journal.clear();
    touches().beganAt(1, Vec2(100, 100));
    touches().endedAt(1, Vec2(100, 100));
    director().getKeypadDispatcher()->dispatchHostKey(4);
    EXPECT_TRUE(journal.empty());
    step(30);
    journal.clear();
    touches().beganAt(2, Vec2(100, 100));
    // The same touch and key that were swallowed before now arrive, which shows that the earlier
    // silence came from the fade.
    director().getKeypadDispatcher()->dispatchHostKey(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"2.touch", "2.back"}));
}

TEST_F(TransitionFadeTest, OutSceneDarkensThenInSceneBrightens) {
    director().replaceScene(TransitionFade::create(0.4f, Screen::make(2)));
    step(2);  // entered, then the first (zero-time) update
    std::vector<int> veil;
    std::vector<std::string> shown;
    for (int i = 0; i < 23; ++i) {
        step();
        ASSERT_FALSE(backend_.frameQuads().empty());
        // The screens draw no quads of their own, and the veil is drawn last, so the final quad is
        // the veil, with no texture.
        veil.push_back(backend_.frameQuads().back().color.a);
        EXPECT_EQ(backend_.frameQuads().back().texture, nullptr);
        const std::string visited = backend_.visitedString();
        shown.push_back(visited.find("Screen:1") != std::string::npos ? "out" : "in");
    }
    // Frame i shows (i + 1) / 60 s: 12 frames make 0.2 s, half of the fade.
    EXPECT_EQ(shown[10], "out");
    EXPECT_EQ(shown[11], "in");
    EXPECT_EQ(veil[11], 255);
    // The peak at index 11 is checked by itself. Opacity must rise strictly before it and fall
    // strictly after it.
    for (int i = 1; i < 11; ++i) EXPECT_GT(veil[i], veil[i - 1]);
    for (int i = 12; i < 23; ++i) EXPECT_LT(veil[i], veil[i - 1]);
    // Frame 22 stands at 23/60 s, one frame before the end, so 1/12 of the second half is left:
    // about 21. Frame 5 is 6/12 through the first half: about 127.
    EXPECT_NEAR(veil[22], 255 / 12, 1);
    EXPECT_NEAR(veil[5], 255 * 6 / 12, 1);
    step();  // 0.4 s: the in-screen runs on its own, no veil left
    EXPECT_FALSE(director().getRunningScene()->isTransition());
    EXPECT_TRUE(backend_.frameQuads().empty());
}

TEST_F(TransitionFadeTest, CutShortBothScenesLeaveAndNothingLeaks) {
    director().replaceScene(TransitionFade::create(1.0f, Screen::make(2)));
    // Ten frames into a fade of 60, both screens are still held by the transition when it is
    // replaced.
    step(10);
    journal.clear();
    director().replaceScene(Screen::make(3));
    step();
    // Checks that each event occurred and leaves their order open.
    for (const char* e : {"1.exit", "1.destroyed", "2.exit", "2.destroyed", "3.enter"})
        EXPECT_NE(std::find(journal.begin(), journal.end(), e), journal.end()) << e;
    director().reset();
    EXPECT_EQ(extraLive(), 0);
}

TEST_F(TransitionFadeTest, NullSceneIsRefused) {
    EXPECT_EQ(TransitionFade::create(0.3f, nullptr), nullptr);
    EXPECT_EQ(Log::count("TransitionFade"), 1);
}

}  // namespace
}  // namespace engine
