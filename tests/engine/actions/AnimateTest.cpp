// Frame animations: when each frame shows, the last frame staying, loops, and two animations on
// one node.

#include "ActionFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"

using namespace engine;
using engine_test::ActionTest;

namespace {

// A node that remembers every frame it was asked to show.
class FrameNode : public Node {
  public:
    static FrameNode* create() {
        auto* n = new FrameNode();
        n->init();
        n->autorelease();
        return n;
    }
    void setDisplayFrame(SpriteFrame* frame) override { shown.push_back(frame->getName()); }
    std::string current() const { return shown.empty() ? "" : shown.back(); }

    std::vector<std::string> shown;
};

class AnimateTest : public ActionTest {
  protected:
    void SetUp() override {
        ActionTest::SetUp();
        texture_ = Texture::createWithRgba(4, 1, std::vector<uint8_t>(16, 255), false, "sheet");
        ASSERT_NE(texture_.get(), nullptr);
        sprite_ = FrameNode::create();
        scene_->addChild(sprite_.get());
    }

    // An animation of frames "<prefix>1" .. "<prefix>count" in the given order.
    Animation* animation(const std::string& prefix, int count, float delay, bool backward = false) {
        std::vector<SpriteFrame*> frames;
        for (int i = 1; i <= count; ++i) {
            const int n = backward ? count + 1 - i : i;
            frames.push_back(SpriteFrame::create(texture_.get(), Rect(float(n - 1), 0, 1, 1), false,
                                                 Vec2(), Size(1, 1), prefix + std::to_string(n)));
        }
        return Animation::create(frames, delay);
    }

    // The frame shown after each of `count` frames of the game loop.
    std::vector<std::string> shownPerFrame(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            frame();
            out.push_back(sprite_->current());
        }
        return out;
    }

    RefPtr<Texture> texture_;
    RefPtr<FrameNode> sprite_;
};

// Frame names per game frame, from a run-length list: {name, frames}.
std::vector<std::string> runs(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.insert(out.end(), r.second, r.first);
    return out;
}

TEST_F(AnimateTest, ShowsEachFrameForItsShareAndKeepsTheLast) {
    Animate* animate = Animate::create(animation("walk", 3, 0.2f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite_->runAction(animate);
    EXPECT_EQ(shownPerFrame(40), runs({{"walk1", 12}, {"walk2", 12}, {"walk3", 16}}));
    EXPECT_EQ(sprite_->shown, (std::vector<std::string>{"walk1", "walk2", "walk3"}))
        << "each frame is set once";
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0);
}

TEST_F(AnimateTest, TheLaterOfTwoAnimationsStartedTogetherSetsTheFrame) {
    // A stop animation run forward and, in the same frame, backward: frames 3, 2, 1, resting on 1.
    sprite_->runAction(Animate::create(animation("stop", 3, 0.2f)));
    sprite_->runAction(Animate::create(animation("stop", 3, 0.2f, true)));
    EXPECT_EQ(shownPerFrame(45), runs({{"stop3", 12}, {"stop2", 12}, {"stop1", 21}}));
}

TEST_F(AnimateTest, LoopsForEverAndStopsOnTheFrameShown) {
    sprite_->runAction(RepeatForever::create(Animate::create(animation("train", 4, 0.2f))));
    EXPECT_EQ(
        shownPerFrame(60),
        runs({{"train1", 12}, {"train2", 12}, {"train3", 12}, {"train4", 12}, {"train1", 12}}));
    frame(0.5f);  // 59 frames + 0.5 s = 1.48 s: 0.68 s into the second round
    EXPECT_EQ(sprite_->current(), "train4");
    sprite_->stopAllActions();
    frames(30);
    EXPECT_EQ(sprite_->current(), "train4");
}

TEST_F(AnimateTest, OneLongStepLandsOnTheLastFrame) {
    sprite_->runAction(Sequence::create(Animate::create(animation("bye", 2, 0.2f)), note("done")));
    frame();
    frame(3.f);
    EXPECT_EQ(sprite_->shown, (std::vector<std::string>{"bye1", "bye2"}));
    EXPECT_EQ(journal_, (std::vector<std::string>{"done"}));
}

TEST_F(AnimateTest, RefusesAMissingOrEmptyAnimation) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(Log::contains("Animate: null animation"));
    EXPECT_EQ(Animate::create(Animation::create({}, 0.1f)), nullptr);
    EXPECT_TRUE(Log::contains("Animate: animation without frames"));
}

}  // namespace
