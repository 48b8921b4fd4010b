/*
 * Answers "where does this key lead from here" by finding the item's node and asking it for the
 * neighbour.
 */
#include "nav/NavPostionNodeMap.h"

#include "engine/base/Create.h"
#include "nav/NavPositionNode.h"

NavPostionNodeMap* NavPostionNodeMap::create() {
    auto* map = new NavPostionNodeMap();
    return engine::finishCreate(map, map->init());
}

void NavPostionNodeMap::addPositionNode(engine::Node* node) {
    if (node) nodes_.emplace_back(node);
}

// The scan stops at the first node with the tag. If that one is not a position node the answer is
// null, even when a position node with the same tag follows.
NavPositionNode* NavPostionNodeMap::getPositionNodeByTag(int tag) const {
    for (const auto& node : nodes_) {
        if (node->getTag() != tag) continue;
        // Any node may be added; only position nodes answer directions.
        return dynamic_cast<NavPositionNode*>(node.get());
    }
    return nullptr;
}

// Here -1 means the item is unknown; an unset neighbour comes back as the item's own tag instead,
// so callers can tell the two apart.
int NavPostionNodeMap::getPositionNodeLeftTag(int tag) const {
    NavPositionNode* node = getPositionNodeByTag(tag);
    return node ? node->getLeftNodeTag() : -1;
}

int NavPostionNodeMap::getPositionNodeRightTag(int tag) const {
    NavPositionNode* node = getPositionNodeByTag(tag);
    return node ? node->getRightNodeTag() : -1;
}

int NavPostionNodeMap::getPositionNodeUpTag(int tag) const {
    NavPositionNode* node = getPositionNodeByTag(tag);
    return node ? node->getUpNodeTag() : -1;
}

int NavPostionNodeMap::getPositionNodeDownTag(int tag) const {
    NavPositionNode* node = getPositionNodeByTag(tag);
    return node ? node->getDownNodeTag() : -1;
}

void NavPostionNodeMap::removeAllPositionNode() {
    if (!nodes_.empty()) nodes_.clear();
}
