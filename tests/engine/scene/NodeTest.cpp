#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using testing::EngineTest;

class NodeTest : public EngineTest {
  protected:
    static Node* tagged(int tag) {
        Node* n = Node::create();
        n->setTag(tag);
        return n;
    }
    // The children's tags in drawing order.
    static std::vector<int> tags(const Node* parent) {
        std::vector<int> out;
        for (const RefPtr<Node>& c : parent->getChildren()) out.push_back(c->getTag());
        return out;
    }
};

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    RefPtr<Node> root = Node::create();
    root->addChild(tagged(1), 5);
    root->addChild(tagged(2), -1);
    root->addChild(tagged(3), 5);
    root->addChild(tagged(4), 0);
    root->addChild(tagged(5), -1);
    EXPECT_EQ(tags(root.get()), (std::vector<int>{2, 5, 4, 1, 3}));
    // Reordering makes the child the latest arrival at its new z, even at the same z.
    root->reorderChild(root->getChildByTag(1), 5);
    EXPECT_EQ(tags(root.get()), (std::vector<int>{2, 5, 4, 3, 1}));
    root->getChildByTag(2)->setZOrder(0);
    EXPECT_EQ(tags(root.get()), (std::vector<int>{5, 4, 2, 3, 1}));
    EXPECT_EQ(root->getChildByTag(2)->getZOrder(), 0);
    // addChild without a z keeps the child's own z and tag.
    Node* own = tagged(6);
    own->setZOrder(-7);
    root->addChild(own);
    EXPECT_EQ(tags(root.get()).front(), 6);
    root->addChild(tagged(0), 1, 9);
    EXPECT_NE(root->getChildByTag(9), nullptr);
}

TEST_F(NodeTest, TagsFindTheFirstInDrawingOrder) {
    RefPtr<Node> root = Node::create();
    Node* later = tagged(7);
    Node* earlier = tagged(7);
    root->addChild(later, 2);
    root->addChild(earlier, 1);
    EXPECT_EQ(root->getChildByTag(7), earlier);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), later);
    root->removeChildByTag(8);
    EXPECT_EQ(Log::count("no child with tag 8"), 1);
    EXPECT_EQ(tagged(-5)->getTag(), -5);
    EXPECT_EQ(Node::create()->getTag(), -1);
}

TEST_F(NodeTest, RefusedChildrenAreLogged) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> other = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    other->addChild(child);  // has a parent
    root->addChild(nullptr);
    root->addChild(root.get());  // itself
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    grandchild->addChild(root.get());  // an ancestor
    EXPECT_EQ(Log::count("Node::addChild"), 4);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    // A removed child is free to go elsewhere.
    RefPtr<Node> keep = child;
    root->removeChild(child);
    other->addChild(child);
    EXPECT_EQ(child->getParent(), other.get());
    root->removeChild(child);  // not a child of root: ignored
    EXPECT_EQ(child->getParent(), other.get());
}

TEST_F(NodeTest, DestroyedParentLeavesSurvivingChildrenOrphaned) {
    RefPtr<Node> child = Node::create();
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(child.get());
        AutoreleasePool::shared().drain();
    }
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, TransformOfARotatedScaledAnchoredNode) {
    // A 100 x 50 node anchored at its centre, at (200, 300), scaled 2 x 1, turned 90 degrees
    // clockwise. Its corners: local (0,0) -> left-bottom -> after scale (-100,-25) -> turned
    // clockwise (-25, 100) -> (175, 400).
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    n->setScaleX(2);
    n->setRotation(90);
    Vec2 p = n->nodeToParentTransform().apply({0, 0});
    EXPECT_NEAR(p.x, 175, 1e-3);
    EXPECT_NEAR(p.y, 400, 1e-3);
    Vec2 q = n->nodeToParentTransform().apply({100, 0});  // right-bottom
    EXPECT_NEAR(q.x, 175, 1e-3);
    EXPECT_NEAR(q.y, 200, 1e-3);
    Rect box = n->boundingBox();
    EXPECT_NEAR(box.origin.x, 175, 1e-3);
    EXPECT_NEAR(box.origin.y, 200, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
    // 45 degrees: the box of a turned rectangle grows.
    n->setRotation(45);
    n->setScale(1);
    box = n->boundingBox();
    float side = 150 / std::sqrt(2.0f);
    EXPECT_NEAR(box.size.width, side, 1e-3);
    EXPECT_NEAR(box.size.height, side, 1e-3);
    EXPECT_NEAR(box.midX(), 200, 1e-3);
    EXPECT_NEAR(box.midY(), 300, 1e-3);
}

TEST_F(NodeTest, ConvertBetweenWorldAndNodeSpace) {
    RefPtr<Node> root = Node::create();
    root->setPosition(100, 0);
    root->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(50, 50);  // world centre (200, 100); each point is 2 world points
    child->setRotation(180);
    root->addChild(child);
    Vec2 local = child->convertToNodeSpace({200, 100});
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);
    // Turned half a turn: the node's bottom left is at the world top right of its box.
    Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 210, 1e-4);
    EXPECT_NEAR(world.y, 110, 1e-4);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    RefPtr<Touch> touch(new Touch(1, {190, 90}));
    touch->release();
    Vec2 t = child->convertTouchToNodeSpace(touch.get());
    EXPECT_NEAR(t.x, 10, 1e-4);
    EXPECT_NEAR(t.y, 10, 1e-4);
    // A node scaled to zero cannot be inverted: the conversion stays finite.
    child->setScale(0);
    Vec2 degenerate = child->convertToNodeSpace({1, 1});
    EXPECT_TRUE(std::isfinite(degenerate.x) && std::isfinite(degenerate.y));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
    RefPtr<Node> menu = Node::create();
    Node* item = Node::create();
    Node* inner = Node::create();
    menu->addChild(item);
    item->addChild(inner);
    menu->setOpacity(128);
    item->setOpacity(255);
    inner->setOpacity(200);
    EXPECT_EQ(item->getDisplayedOpacity(), 255);
    menu->setCascadeOpacityEnabled(true);
    EXPECT_EQ(item->getDisplayedOpacity(), 128);
    EXPECT_EQ(inner->getDisplayedOpacity(), 200);  // item does not cascade
    item->setCascadeOpacityEnabled(true);
    EXPECT_EQ(inner->getDisplayedOpacity(), 200 * 128 / 255);
}

}  // namespace
}  // namespace engine
