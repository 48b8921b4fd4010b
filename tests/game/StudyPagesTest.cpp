// The study-target page (reached from the menu) and the parents' reading page (reached from no
// route: its scene is made directly here).

#include <vector>

#include "GameTest.h"
#include "engine/audio/SilentSoundBackend.h"
#include "engine/scene/ScrollView.h"
#include "study/ParentsReadLayer.h"
#include "study/ParentsReadScene.h"
#include "study/StudyTargetLayer.h"

namespace game_test {
namespace {

class StudyPagesTest : public GameTest {
  protected:
    // From the menu to the study-target page with the remote.
    void openStudyTarget() {
        launchToMenu();
        key(kDown);
        key(kDown);
        key(kEnter);
        runFor(0.7);
        ASSERT_EQ(runningName(), "StudyTargetScene");
    }
    ParentsReadLayer* runParentsPage() {
        launch();
        auto* scene = new ParentsReadScene();
        scene->autorelease();
        EXPECT_TRUE(scene->init());
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return runningLayer<ParentsReadLayer>();
    }
};

TEST_F(StudyPagesTest, StudyTargetShowsItsPictureUnderThePlate) {
    openStudyTarget();
    auto* page = runningLayer<StudyTargetLayer>();
    ASSERT_NE(page, nullptr);
    engine::Node* picture = page->getChildByTag(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->describeFrame(), "CFstudyImg.jpg");
    EXPECT_EQ(picture->getPosition(), engine::Vec2(512, 356));
    EXPECT_EQ(picture->getZOrder(), -1);
    bool plate = false;
    for (const auto& child : page->getChildren()) {
        if (child->describeFrame() != "returnBg.png") continue;
        plate = true;
        EXPECT_EQ(child->getPosition(), engine::Vec2(966, 49));
        EXPECT_EQ(child->getZOrder(), 999);
    }
    EXPECT_TRUE(plate);
    // Shown with exact fit, whatever the page asked for while it was made.
    EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::ExactFit);
}

TEST_F(StudyPagesTest, StudyTargetIgnoresTouchesAndOtherKeysAndLeavesOnBack) {
    openStudyTarget();
    engine::Scene* page = running();
    for (const engine::Vec2& p : {engine::Vec2(966, 49), engine::Vec2(512, 384)}) tap(p);
    for (int code : {kEnter, kLeft, kRight, kUp, kDown, kMenu}) key(code);
    runFor(1);
    EXPECT_EQ(running(), page);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 0);

    EXPECT_TRUE(key(kBack));
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1);
    EXPECT_EQ(engine::SoundLog::count("stopBackgroundMusic"), 1);
    frames(1);
    EXPECT_EQ(runningName(), "TransitionFade");
    EXPECT_TRUE(key(kBack));  // no key reaches a screen during the fade
    runFor(0.35);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1);
    EXPECT_EQ(engine::Ref::liveCountOf("StudyTargetLayer"), 0);
    EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::NoBorder);
}

// Back twice in one frame builds one menu; a second one, destroyed unrun, would unload the
// sounds of the live one.
TEST_F(StudyPagesTest, BackTwiceInOneFrameReturnsToOneMenu) {
    openStudyTarget();
    engine::SoundLog::clear();
    engine::Log::clear();
    key(kBack);
    key(kBack);
    runFor(0.5);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 1);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1);
    // Quiet from its first Back: the second never reaches the page.
    EXPECT_EQ(engine::Log::count("further navigation ignored"), 0);
    EXPECT_TRUE(
        engine::SoundEngine::shared().silentBackend()->isEffectLoaded("pubBtnClickAudio.mp3"));
}

TEST_F(StudyPagesTest, ParentsPageScrollLimits) {
    ParentsReadLayer* page = runParentsPage();
    ASSERT_NE(page, nullptr);
    engine::ScrollView* view = page->getScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getZOrder(), 1);
    EXPECT_EQ(view->getViewSize(), engine::Size(1024, 768));
    EXPECT_EQ(view->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(view->getContentSize(), engine::Size(1024, 2832));
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(0, -2064));  // the top of the text
    ASSERT_NE(view->getContainer()->getChildByTag(1), nullptr);
    EXPECT_EQ(view->getContainer()->getChildByTag(1)->getPosition(), engine::Vec2(0, 1333));
    EXPECT_EQ(view->getContainer()->getChildByTag(2)->getPosition(), engine::Vec2(0, 0));

    // Past the top end the content snaps back to 0; past the bottom end to -2046.
    const struct {
        float y, want;
    } cases[] = {{50, 0},        {2.5f, 0},      {2, 2},        {-1000, -1000},
                 {-2064, -2064}, {-2065, -2046}, {-3000, -2046}};
    for (const auto& c : cases) {
        view->setContentOffset(engine::Vec2(0, c.y), false);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.want) << c.y;
    }
    EXPECT_TRUE(page->isTouchEnabled());

    // A drag that pulls the content up well past its end stops at 0.
    view->setContentOffset(engine::Vec2(0, -100), false);
    const engine::Vec2 from = engine::View::shared().designToPixel(engine::Vec2(512, 300));
    engine::EngineHost::touchesBegin(1, from.x, from.y);
    for (int i = 1; i <= 20; ++i) {
        engine::EngineHost::touchesMove({1}, {from.x}, {from.y - 30.0f * static_cast<float>(i)});
        frames(1);
    }
    engine::EngineHost::touchesEnd(1, from.x, from.y - 600);
    runFor(2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
}

TEST_F(StudyPagesTest, ParentsPageBackAsksTheHostToClose) {
    ParentsReadLayer* page = runParentsPage();
    ASSERT_NE(page, nullptr);
    engine::Scene* scene = running();
    EXPECT_TRUE(key(kBack));
    frames(2);
    EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
    EXPECT_EQ(running(), scene);

    bridge.removeMethod(kWheelora, "closeApp", "()V");
    engine::Log::clear();
    key(kBack);
    EXPECT_TRUE(engine::Log::contains("jni:此方法不存在"));  // the video-story wording
    EXPECT_EQ(running(), scene);
}

}  // namespace
}  // namespace game_test
