/*
 * Builds a one-item menu with a touch-claiming layer beside it in the running scene, then plays
 * touches through the dispatcher and checks which of the two reacts. Activation is observed
 * through a counter raised by the item's callback, and touches the menu leaves alone through the
 * layer's own counter. Every test starts from the same laid-out scene, with the item centred on
 * (200, 100), so coordinates in the tests are relative to that spot. Drawing is checked by reading
 * the quads of the last frame, which needs a step after a change.
 */
#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::NodesTest;

// A layer after the menu (priority 0): claims every touch that reaches it.
class Catcher : public Layer {
  public:
    // Autorelease gives up the creator's reference, so the returned layer must be added to a
    // parent before the pool drains.
    static Catcher* make() {
        auto* c = new Catcher;
        c->init();
        c->autorelease();
        c->setTouchEnabled(true);
        return c;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePicture("normal.png", 40, 20);
        writePicture("pressed.png", 40, 20);
        normal = Sprite::create("normal.png");
        pressed = Sprite::create("pressed.png");
        // The lambda captures the fixture rather than the item, which is not assigned until create
        // returns; the member is read only when the callback fires.
        item = MenuItemSprite::create(normal, pressed, [this](Ref* sender) {
            ++activations;
            EXPECT_EQ(sender, item);
        });
        item->setTag(7);
        menu = Menu::create(item);
        menu->setPosition(200, 100);  // the item's centre, so it spans (180..220, 90..110)
        scene_->addChild(menu);
        catcher = Catcher::make();
        scene_->addChild(catcher);
        step();
    }
    // One touch: down at `from`, through `path`, up at the last point.
    void tap(const Vec2& from, std::vector<Vec2> path = {}) {
        touches().beganAt(1, from);
        for (const Vec2& p : path) touches().movedTo(1, p);
        touches().endedAt(1, path.empty() ? from : path.back());
    }

    // Plain pointers that own nothing: they stay valid only while the nodes remain in the scene.
    Sprite* normal = nullptr;
    Sprite* pressed = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    Catcher* catcher = nullptr;
    int activations = 0;
};

TEST_F(MenuTest, ItemAtTheOriginIsCentredOnTheMenuPosition) {
    EXPECT_EQ(menu->getContentSize(), director().getWinSize());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->describeFrame(), "normal.png");
    const Rect world =
        item->nodeToWorldTransform().applyToRect(Rect(Vec2(), item->getContentSize()));
    EXPECT_FLOAT_EQ(world.midX(), 200);
    EXPECT_FLOAT_EQ(world.midY(), 100);
    // The item and its image keep their own opacity of 255, so the cascade yields 255 * 128 / 255
    // = 128 on the quad.
    menu->setOpacity(128);
    step();
    ASSERT_EQ(backend_.frameQuads().size(), 1u);  // the selected image stays hidden
    EXPECT_EQ(backend_.frameQuads()[0].color.a, 128);
}

TEST_F(MenuTest, ActivatesOnlyOnReleaseInsideTheItemItWasPressedOn) {
    const Vec2 inside(210, 105), outside(300, 300);
    struct Case {
        const char* what;
        Vec2 from;
        std::vector<Vec2> path;
        int activations;
    };
    const Case cases[] = {
        {"tap inside", inside, {}, 1},
        {"drag out and release outside", inside, {outside}, 0},
        {"drag out and back", inside, {outside, inside}, 1},
        {"press outside and slide in", outside, {inside}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the count of the previous case must be cleared.
        activations = 0;
        tap(c.from, c.path);
        EXPECT_EQ(activations, c.activations);
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, ShowsTheSelectedImageWhilePressedAndSwallowsTheTouch) {
    touches().beganAt(1, Vec2(200, 100));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(catcher->began, 0);  // claimed at -128 and swallowed
    touches().movedTo(1, Vec2(0, 0));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // One point inside the item's corner at (220, 110), so sliding back in selects it again.
    touches().movedTo(1, Vec2(219, 109));
    EXPECT_TRUE(pressed->isVisible());
    touches().endedAt(1, Vec2(219, 109));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(activations, 1);
    // A touch beside the item is left to the game layer.
    tap(Vec2(500, 500));
    EXPECT_EQ(catcher->began, 1);
}

TEST_F(MenuTest, DisabledMenuHiddenItemOrDisabledItemTakeNoTouch) {
    menu->setEnabled(false);
    tap(Vec2(200, 100));
    menu->setEnabled(true);
    item->setVisible(false);
    tap(Vec2(200, 100));
    item->setVisible(true);
    item->setEnabled(false);
    tap(Vec2(200, 100));
    // Called directly, with no touch involved: a disabled item refuses activation itself.
    item->activate();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(catcher->began, 3);
    item->setEnabled(true);
    item->setScale(0);  // a button still to grow in covers no point
    tap(Vec2(200, 100));
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, DisablingDuringATouchEndsItQuietly) {
    touches().beganAt(1, Vec2(200, 100));
    menu->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    // This point lies inside the item, so the missing activation comes from the disabling and not
    // from the position.
    touches().movedTo(1, Vec2(201, 101));
    touches().endedAt(1, Vec2(201, 101));
    EXPECT_EQ(activations, 0);
    menu->setEnabled(true);
    tap(Vec2(200, 100));
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, CallbackMayRemoveItsMenu) {
    // Replaces the counting callback from the setup and detaches the menu while its own touch is
    // still being delivered.
    item->setCallback([this](Ref*) {
        ++activations;
        menu->removeFromParentAndCleanup(true);
    });
    const int before = extraLive();
    tap(Vec2(200, 100));
    EXPECT_EQ(activations, 1);
    step();
    // The menu, item and image pointers dangle from here on; the one child left in the scene is
    // the catcher.
    EXPECT_EQ(extraLive(), before - 6);  // menu, item, both images and their frames are gone
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace engine
