// The focus graph: position nodes and the map that finds them by tag.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "nav/NavPositionNode.h"
#include "nav/NavPostionNodeMap.h"

namespace {

// Builds small focus graphs by hand and checks what they answer. Each node gets its own tag and
// four neighbour tags and is read back directly or through a map; ask collects the map's four
// answers for one tag and expectAnswers compares them field by field. Nodes and maps are reference
// counted, so the tests drain the autorelease pool to see what really keeps a node alive.
struct Answers {
    int up, down, left, right;
};

Answers ask(const NavPostionNodeMap& map, int tag) {
    return {map.getPositionNodeUpTag(tag), map.getPositionNodeDownTag(tag),
            map.getPositionNodeLeftTag(tag), map.getPositionNodeRightTag(tag)};
}

void expectAnswers(const Answers& got, const Answers& want) {
    EXPECT_EQ(got.up, want.up);
    EXPECT_EQ(got.down, want.down);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
}

class NavTest : public ::testing::Test {
  protected:
    // Nodes left in the pool would outlive their test and be released during a later one,
    // upsetting its live counts.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

TEST_F(NavTest, NeighbourArgumentsAreUpDownLeftRightAndUnsetMeansSelf) {
    // The node's own tag comes first, then its neighbours: node 106 leads up to 104, and its other
    // three directions lead back to itself.
    NavPositionNode* node = NavPositionNode::createWithNeighbour(106, 104, 106, 106, 106);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), 106);
    EXPECT_EQ(node->getUpNodeTag(), 104);
    EXPECT_EQ(node->getDownNodeTag(), 106);

    NavPositionNode* partial = NavPositionNode::createWithNeighbour(7, 1, 2, -1, 4);
    EXPECT_EQ(partial->getUpNodeTag(), 1);
    EXPECT_EQ(partial->getDownNodeTag(), 2);
    EXPECT_EQ(partial->getLeftNodeTag(), 7);  // unset: the focus stays, never -1
    EXPECT_EQ(partial->getRightNodeTag(), 4);

    NavPositionNode* blank = NavPositionNode::create();
    EXPECT_EQ(blank->getTag(), -1);  // the engine's default tag
    blank->setTag(3);
    expectAnswers({blank->getUpNodeTag(), blank->getDownNodeTag(), blank->getLeftNodeTag(),
                   blank->getRightNodeTag()},
                  {3, 3, 3, 3});
}

TEST_F(NavTest, MapAnswersMinusOneForUnknownTagsAndFindsTheFirstDuplicate) {
    engine::RefPtr<NavPostionNodeMap> map = NavPostionNodeMap::create();
    // An empty map gives the same answer as a map that lacks the tag.
    expectAnswers(ask(*map, 102), {-1, -1, -1, -1});
    EXPECT_EQ(map->getPositionNodeByTag(102), nullptr);

    map->addPositionNode(NavPositionNode::createWithNeighbour(5, 1, 2, 3, 4));
    map->addPositionNode(NavPositionNode::createWithNeighbour(5, 9, 9, 9, 9));
    map->addPositionNode(NavPositionNode::createWithNeighbour(6, -1, -1, -1, -1));
    engine::AutoreleasePool::shared().drain();  // the map alone keeps its nodes

    expectAnswers(ask(*map, 5), {1, 2, 3, 4});
    // Node 6 was added with four unset neighbours, so it answers its own tag; -1 from the map
    // therefore means only that the tag is unknown.
    expectAnswers(ask(*map, 6), {6, 6, 6, 6});
    expectAnswers(ask(*map, 7), {-1, -1, -1, -1});

    map->removeAllPositionNode();
    expectAnswers(ask(*map, 5), {-1, -1, -1, -1});
    map->removeAllPositionNode();  // already empty: harmless
    map->addPositionNode(NavPositionNode::createWithNeighbour(5, 8, 8, 8, 8));
    expectAnswers(ask(*map, 5), {8, 8, 8, 8});
}

TEST_F(NavTest, MapReleasesItsNodes) {
    // Counted relative to the start, so nodes alive before this test do not matter.
    const int before = engine::Ref::liveCountOf("NavPositionNode");
    {
        engine::RefPtr<NavPostionNodeMap> map = NavPostionNodeMap::create();
        for (int tag = 1; tag <= 10; ++tag)
            map->addPositionNode(NavPositionNode::createWithNeighbour(tag, 1, 1, 1, 1));
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(engine::Ref::liveCountOf("NavPositionNode"), before + 10);
    }
    // The block's end dropped the only reference to the map, and its ten nodes went with it.
    EXPECT_EQ(engine::Ref::liveCountOf("NavPositionNode"), before);
}

}  // namespace
