/*
 * Builds small trees of boxes, runs frames with step() and reads back from the backend which nodes
 * were visited, in what order, and what quads arrived. A box draws in its own space, and the
 * render context turns that into world positions and displayed opacity. The scene is already
 * running when a test adds its nodes, so they show up at the next step.
 */
#include <gtest/gtest.h>

#include "../EngineTest.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

// A node that draws its content rectangle as one solid quad, in its displayed opacity.
class Box : public Node {
  public:
    static Box* make(int tag, int z = 0) {
        auto* b = new Box;
        b->init();
        b->autorelease();
        b->setTag(tag);
        b->setZOrder(z);
        b->setContentSize(Size(10, 10));
        return b;
    }
    void draw(RenderContext& ctx) override {
        Quad q;
        const Size& s = getContentSize();
        q.pos[0] = {0, 0};
        // Corners run bottom left, bottom right, top left, top right, so the tests can read a
        // whole rectangle from pos[0] and pos[3].
        q.pos[1] = {s.width, 0};
        q.pos[2] = {0, s.height};
        q.pos[3] = {s.width, s.height};
        q.color.a = ctx.opacity();
        ctx.drawLocalQuad(q);
    }
};

class DrawWalkTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setRenderBackend(&backend);
        scene = Scene::create();
        director().runWithScene(scene);
    }
    NullBackend backend;
    Scene* scene = nullptr;
};

TEST_F(DrawWalkTest, NegativeZFirstThenTheNodeThenTheRest) {
    Box* parent = Box::make(1);
    parent->addChild(Box::make(10, 2));
    parent->addChild(Box::make(11, -1));
    parent->addChild(Box::make(12, 0));
    parent->addChild(Box::make(13, -3));
    parent->getChildByTag(12)->addChild(Box::make(120, -1));
    scene->addChild(parent);
    scene->addChild(Layer::create(), -1);
    step();
    // The entries read class:tag, with -1 where no tag was set. The rule holds at each level: 13
    // and 11 (z -3 and -1) precede their parent 1, and 120 precedes its own parent 12.
    EXPECT_EQ(backend.visitedString(),
              "Layer:-1 Scene:-1 Box:13 Box:11 Box:1 Box:120 Box:12 Box:10");
    EXPECT_EQ(backend.frameQuads().size(), 6u);
}

TEST_F(DrawWalkTest, InvisibleNodesSkipTheirSubtree) {
    Box* hidden = Box::make(1);
    hidden->addChild(Box::make(2));
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(Box::make(3));
    step();
    EXPECT_EQ(backend.visitedString(), "Scene:-1 Box:3");
    hidden->setVisible(true);
    step();
    EXPECT_EQ(backend.visitedString(), "Scene:-1 Box:1 Box:2 Box:3");
    EXPECT_EQ(backend.frames(), 2);
    // quads() adds up over both frames, while frameQuads() holds one frame.
    EXPECT_EQ(backend.quads(), 1 + 3);
}

TEST_F(DrawWalkTest, QuadsArriveInWorldSpaceWithTheDisplayedOpacity) {
    Box* outer = Box::make(1);
    outer->setPosition(100, 50);
    outer->setScale(2);
    outer->setOpacity(128);
    outer->setCascadeOpacityEnabled(true);
    Box* inner = Box::make(2);
    inner->setPosition(5, 5);
    inner->setOpacity(128);
    outer->addChild(inner);
    Box* sibling = Box::make(3);
    sibling->setOpacity(100);
    scene->addChild(outer);
    scene->addChild(sibling);
    step();
    const auto& quads = backend.frameQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].pos[0], Vec2(100, 50));
    EXPECT_EQ(quads[0].pos[3], Vec2(120, 70));
    EXPECT_EQ(quads[0].color.a, 128);
    EXPECT_EQ(quads[1].pos[0], Vec2(110, 60));
    // The inner offset and size are both doubled: 100 + 2 * 5 = 110, and 110 + 2 * 10 = 130.
    EXPECT_EQ(quads[1].pos[3], Vec2(130, 80));
    // Cascading multiplies the two opacities in whole numbers: 16384 / 255 gives 64.
    EXPECT_EQ(quads[1].color.a, 128 * 128 / 255);
    // The walk restored the state: the sibling is neither moved nor faded by the others.
    EXPECT_EQ(quads[2].pos[0], Vec2(0, 0));
    EXPECT_EQ(quads[2].color.a, 100);
}

TEST_F(DrawWalkTest, NothingIsDrawnWithoutABackend) {
    // Takes away the backend that SetUp attached, so its frame count must stay at 0.
    director().setRenderBackend(nullptr);
    scene->addChild(Box::make(1));
    step(3);
    EXPECT_EQ(backend.frames(), 0);
    RenderContext ctx(nullptr);
    scene->visit(ctx);  // a walk with no backend is harmless
    EXPECT_EQ(ctx.quadsDrawn(), 0);
    EXPECT_FALSE(backend.saveSnapshot("/tmp/never.png"));
    EXPECT_EQ(Log::count("/tmp/never.png"), 1);
}

}  // namespace
}  // namespace engine
