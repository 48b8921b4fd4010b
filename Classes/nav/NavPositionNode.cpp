/*
 * Holds four neighbour tags for a focus item and answers a direction with one of them: an item
 * tagged 106 whose down is -1 answers 106.
 */
#include "nav/NavPositionNode.h"

#include "engine/base/Create.h"

NavPositionNode* NavPositionNode::create() {
    auto* node = new NavPositionNode();
    return engine::finishCreate(node, node->init());
}

// The fallback reads the tag when asked, so setting it after the neighbours does no harm.
NavPositionNode* NavPositionNode::createWithNeighbour(int tag, int up, int down, int left,
                                                      int right) {
    NavPositionNode* node = create();
    if (!node) return nullptr;
    node->setNeighbour(up, down, left, right);
    node->setTag(tag);
    return node;
}

void NavPositionNode::setNeighbour(int up, int down, int left, int right) {
    up_ = up;
    down_ = down;
    left_ = left;
    right_ = right;
}

int NavPositionNode::getUpNodeTag() const {
    return orSelf(up_);
}
int NavPositionNode::getDownNodeTag() const {
    return orSelf(down_);
}
int NavPositionNode::getLeftNodeTag() const {
    return orSelf(left_);
}
int NavPositionNode::getRightNodeTag() const {
    return orSelf(right_);
}
