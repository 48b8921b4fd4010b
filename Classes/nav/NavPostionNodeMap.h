#pragma once
// The focus graph of one screen: its position nodes, looked up by item tag. The screen declares
// every node with its neighbours once; nothing is computed from the items' positions.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class NavPositionNode;

class NavPostionNodeMap : public engine::Node {
  public:
    // A new autoreleased, empty map.
    static NavPostionNodeMap* create();

    // Appends a node (retained); a second node with the same tag is kept but never found.
    void addPositionNode(engine::Node* node);
    // The first node added with the tag; null when there is none.
    NavPositionNode* getPositionNodeByTag(int tag) const;

    // The Left neighbour of the item with the tag; -1 when no node has that tag.
    int getPositionNodeLeftTag(int tag) const;
    // The Right neighbour of the item with the tag; -1 when no node has that tag.
    int getPositionNodeRightTag(int tag) const;
    // The Up neighbour of the item with the tag; -1 when no node has that tag.
    int getPositionNodeUpTag(int tag) const;
    // The Down neighbour of the item with the tag; -1 when no node has that tag.
    int getPositionNodeDownTag(int tag) const;

    // Drops every node; the map stays usable.
    void removeAllPositionNode();
    // Number of nodes held.
    std::size_t positionNodeCount() const { return nodes_.size(); }

  private:
    // Linear scans in insertion order: a map holds at most ten nodes.
    std::vector<engine::RefPtr<engine::Node>> nodes_;
};
