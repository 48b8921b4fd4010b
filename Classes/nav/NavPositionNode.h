#pragma once
// One focusable item of a screen's focus graph: the tags that the four direction keys move the
// focus to. A plain node only for its tag and reference count; it is never added to a scene.

#include "engine/scene/Node.h"

class NavPositionNode : public engine::Node {
  public:
    // A new autoreleased node with every neighbour unset (-1) and the engine's default tag.
    static NavPositionNode* create();
    // create(), then setNeighbour(up, down, left, right), then the tag; autoreleased.
    // Note the argument order: up, down, left, right.
    static NavPositionNode* createWithNeighbour(int tag, int up, int down, int left, int right);

    // Stores the four neighbour tags (-1 for none), in the order up, down, left, right.
    void setNeighbour(int up, int down, int left, int right);

    // The tag that Up moves to; the node's own tag when none was set, so never -1.
    int getUpNodeTag() const;
    // The tag that Down moves to; the node's own tag when none was set.
    int getDownNodeTag() const;
    // The tag that Left moves to; the node's own tag when none was set.
    int getLeftNodeTag() const;
    // The tag that Right moves to; the node's own tag when none was set.
    int getRightNodeTag() const;

  private:
    // An unset neighbour keeps the focus on this item.
    int orSelf(int neighbour) const { return neighbour == -1 ? getTag() : neighbour; }

    int up_ = -1;
    int down_ = -1;
    int left_ = -1;
    int right_ = -1;
};
