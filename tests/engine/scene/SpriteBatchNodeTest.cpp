/*
 * Builds one small tree of atlas sprites twice, first under a plain node and then under a batch
 * node, and compares the quads the backend receives for each. The fixture registers the atlas
 * frames first, because the sprites are looked up by frame name. Other tests give the batch node
 * children from a foreign texture, or no texture at all, and expect their quads to be drawn still.
 */
#include <gtest/gtest.h>

#include "NodesFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace engine {
namespace {

using testing::NodesTest;

class SpriteBatchNodeTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePicture("atlas.pvr.ccz", 64, 64);
        writeFrameList("atlas",
                       {{"a.png", 0, 0, 16, 16},
                        {"b.png", 16, 0, 20, 10, true},
                        {"c.png", 0, 32, 8, 8, false, 2, 1, 12, 12}},
                       64, 64);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    }
    // The same little tree of atlas sprites under `parent`.
    static void fill(Node* parent) {
        // The child order differs from the drawing order on purpose: b lies below its parent a at
        // -1, and c is added before a but has the higher z. The quads should come out as b, a, c.
        Sprite* a = Sprite::createWithSpriteFrameName("a.png");
        a->setPosition(100, 100);
        a->setRotation(30);
        a->setOpacity(200);
        Sprite* b = Sprite::createWithSpriteFrameName("b.png");
        b->setPosition(10, 5);
        b->setScale(2);
        a->addChild(b, -1);
        Sprite* c = Sprite::createWithSpriteFrameName("c.png");
        c->setPosition(300, 50);
        c->setFlipX(true);
        c->setColor(Color3B{10, 20, 30});
        parent->addChild(c, 2);
        parent->addChild(a, 1);
    }
};

TEST_F(SpriteBatchNodeTest, DrawsTheSameQuadsInTheSameOrderAsSeparateSprites) {
    Node* plain = Node::create();
    fill(plain);
    scene_->addChild(plain);
    step();
    // Copied, not referenced, because the later step draws a new frame into the backend.
    const std::vector<Quad> expected = backend_.frameQuads();
    ASSERT_EQ(expected.size(), 3u);
    // Without this the second frame would hold six quads instead of three.
    plain->removeFromParentAndCleanup(true);

    SpriteBatchNode* batch = SpriteBatchNode::create("atlas.pvr.ccz", 29);
    ASSERT_NE(batch->getTexture(), nullptr);
    // The batch node takes no size from its 64 x 64 texture.
    EXPECT_EQ(batch->getContentSize(), Size());
    fill(batch);
    scene_->addChild(batch);
    step();
    const std::vector<Quad>& got = backend_.frameQuads();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].texture, batch->getTexture());
        EXPECT_EQ(got[i].color, expected[i].color);
        EXPECT_EQ(got[i].blend, expected[i].blend);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(got[i].pos[k], expected[i].pos[k]);
            EXPECT_EQ(got[i].uv[k], expected[i].uv[k]);
        }
    }
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SpriteBatchNodeTest, ChildFromAnotherTextureIsDrawnAndLoggedOnce) {
    writePicture("stray.png", 8, 8);
    SpriteBatchNode* batch = SpriteBatchNode::create("atlas.pvr.ccz");
    batch->addChild(Sprite::createWithSpriteFrameName("a.png"));
    batch->addChild(Sprite::create("stray.png"));
    batch->addChild(Sprite::create("stray.png"));
    scene_->addChild(batch);
    // Two stray children over three frames make six stray draws, yet one log line is expected.
    step(3);
    EXPECT_EQ(backend_.frameQuads().size(), 3u);
    EXPECT_EQ(Log::count("stray.png"), 1);
}

TEST_F(SpriteBatchNodeTest, MissingTextureGivesAWorkingBatchNode) {
    SpriteBatchNode* batch = SpriteBatchNode::create("gone.pvr.ccz");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), nullptr);
    EXPECT_EQ(Log::count("gone.pvr.ccz"), 1);
    // This sprite brings its texture through its own frame, registered in the fixture.
    batch->addChild(Sprite::createWithSpriteFrameName("a.png"));
    scene_->addChild(batch);
    step();
    EXPECT_EQ(backend_.frameQuads().size(), 1u);
}

}  // namespace
}  // namespace engine
