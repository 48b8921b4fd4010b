#pragma once
// The scene-graph node: a tree of reference-counted nodes with transforms, z-order, tags, a
// lifecycle, actions and schedules.
//
// Children are kept sorted by local z, then by order of arrival. Destroying or cleaning up a node
// removes every action and schedule that targets it, so no callback ever runs on a destroyed node.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class Action;
class RenderContext;
class SpriteFrame;
class Touch;

class Node : public Ref {
  public:
    // A new autoreleased empty node, or null.
    static Node* create();
    // A node with the defaults: tag -1, z 0, anchor (0,0), no size, scale 1, visible, opaque.
    Node();
    ~Node() override;
    // Initialises the node after construction; false on failure (create() then deletes it).
    virtual bool init();

    // --- Tree ---------------------------------------------------------------------------
    // Adds a child with its own z and tag. A child that already has a parent is refused and logged.
    void addChild(Node* child) {
        if (child)
            addChild(child, child->getZOrder(), child->getTag());
        else
            addChild(child, 0, -1);
    }
    // Adds a child with the given local z.
    void addChild(Node* child, int z) { addChild(child, z, child ? child->getTag() : -1); }
    // Adds a child with the given local z and tag; a running parent enters the child at once.
    // Null, a child that has a parent, the node itself or one of its ancestors is refused and
    // logged. Subclasses override only this form (and add `using Node::addChild;`).
    virtual void addChild(Node* child, int z, int tag);
    // The first child in drawing order with the tag, or null.
    Node* getChildByTag(int tag) const;
    // The children in drawing order (z, then arrival). Valid until the children change.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    // Number of children.
    std::size_t getChildrenCount() const { return children_.size(); }
    // The parent, or null.
    Node* getParent() const { return parent_; }
    // Removes a child (on_exit when running, then cleanup when asked). Unknown children are
    // ignored.
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with the tag; logs when there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes every child.
    virtual void removeAllChildrenWithCleanup(bool cleanup = true);
    // Removes this node from its parent, if any.
    void removeFromParentAndCleanup(bool cleanup = true);
    // Gives a child a new local z; it becomes the last to arrive at that z.
    virtual void reorderChild(Node* child, int z);

    // --- Properties ---------------------------------------------------------------------
    // The integer the game finds the node by (-1 when none).
    int getTag() const { return tag_; }
    // Sets the tag.
    void setTag(int tag) { tag_ = tag; }
    // The local z among the siblings (smaller draws first).
    int getZOrder() const { return z_; }
    // Sets the local z; reorders the node in its parent.
    void setZOrder(int z);
    // The arrival stamp that orders children of equal z.
    std::uint64_t getOrderOfArrival() const { return arrival_; }

    // Position in the parent's space (of the anchor, unless the anchor is ignored).
    const Vec2& getPosition() const { return position_; }
    // Moves the node.
    virtual void setPosition(const Vec2& p);
    // Moves the node to (x, y).
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    // The position's x.
    float getPositionX() const { return position_.x; }
    // The position's y.
    float getPositionY() const { return position_.y; }
    // Changes the position's x only.
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    // Changes the position's y only.
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // The anchor as a fraction of the content size ((0,0) bottom left, (1,1) top right).
    const Vec2& getAnchorPoint() const { return anchor_; }
    // Sets the anchor: the point that sits at the position and that scale and rotation keep.
    virtual void setAnchorPoint(const Vec2& a);
    // True when the anchor does not move the node (scenes and layers).
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    // When on, the position places the bottom-left corner (scenes and layers).
    void ignoreAnchorPointForPosition(bool ignore);

    // The untransformed size in points.
    const Size& getContentSize() const { return contentSize_; }
    // Sets the untransformed size.
    virtual void setContentSize(const Size& s);

    // The X scale (for uniform scales, the scale).
    float getScale() const { return scaleX_; }
    // Sets both scales.
    virtual void setScale(float s);
    // The horizontal scale.
    float getScaleX() const { return scaleX_; }
    // The vertical scale.
    float getScaleY() const { return scaleY_; }
    // Sets the horizontal scale.
    virtual void setScaleX(float s);
    // Sets the vertical scale.
    virtual void setScaleY(float s);

    // Rotation in degrees, positive clockwise.
    float getRotation() const { return rotation_; }
    // Turns the node, clockwise for positive degrees.
    virtual void setRotation(float degrees);

    // False when the node and its subtree are not drawn.
    bool isVisible() const { return visible_; }
    // Shows or hides the node with its subtree.
    virtual void setVisible(bool v);

    // Opacity 0..255 of this node alone.
    std::uint8_t getOpacity() const { return opacity_; }
    // Sets this node's own opacity.
    virtual void setOpacity(std::uint8_t o);
    // The opacity this node draws with: its own times its parent's when the parent cascades.
    std::uint8_t getDisplayedOpacity() const;
    // When on, children draw with this node's opacity multiplied into theirs (on for menus).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Turns the cascade of this node's opacity into its children on or off.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    // The tint (white: none).
    const Color3B& getColor() const { return color_; }
    // Sets the tint.
    virtual void setColor(const Color3B& c) { color_ = c; }

    // True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // --- Lifecycle (overrides call the base) ---------------------------------------------
    // Marks the node running, resumes its actions and schedules, then enters the children.
    virtual void onEnter();
    // Passed down after a transition into the node's scene has finished.
    virtual void onEnterTransitionDidFinish();
    // Passed down when a transition out of the node's scene starts.
    virtual void onExitTransitionDidStart();
    // Pauses the node's actions and schedules, marks it not running, then exits the children.
    virtual void onExit();
    // Stops every action and schedule of the node, then of its children.
    virtual void cleanup();

    // --- Actions ------------------------------------------------------------------------
    // Runs the action on this node; it takes its first step in the next action update.
    // Returns the action (retained by the action manager until it ends), or null for null.
    Action* runAction(Action* action);
    // Stops and releases every action of this node.
    void stopAllActions();
    // Stops one action of this node; others' actions and null are ignored.
    void stopAction(Action* action);
    // Stops the first running action with the tag.
    void stopActionByTag(int tag);
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    // Number of actions running (or paused) on this node.
    int numberOfRunningActions() const;

    // --- Schedules ----------------------------------------------------------------------
    using ScheduleFn = std::function<void(float)>;
    // Calls fn every `interval` seconds (0: every frame) until unscheduled. A non-empty key that
    // is already scheduled on this node is replaced; schedules with the empty key are anonymous,
    // each call adds one. fn gets the interval (the frame's dt for an every-frame schedule).
    void schedule(ScheduleFn fn, float interval = 0, const std::string& key = "");
    // Calls fn once, `delay` seconds after the next scheduler update (which counts zero elapsed),
    // with the time accumulated. Keys behave as for schedule().
    void scheduleOnce(ScheduleFn fn, float delay, const std::string& key = "");
    // Removes the schedule with the key; the empty key removes every anonymous schedule.
    void unschedule(const std::string& key = "");
    // True when a schedule with the key is pending on this node.
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame, before the timers.
    void scheduleUpdate();
    // Stops the per-frame update() calls.
    void unscheduleUpdate();
    // Removes every schedule of this node (update included).
    void unscheduleAllSchedules();
    // The per-frame hook of scheduleUpdate().
    virtual void update(float dt);
    // Pauses this node's actions and schedules (onExit does this; onEnter resumes them).
    void pauseSchedulerAndActions();
    // Resumes this node's actions and schedules.
    void resumeSchedulerAndActions();

    // --- Geometry -----------------------------------------------------------------------
    // Maps node space to the parent's space (translate · rotate · scale · −anchor). Kept until
    // the position, anchor, size, scale or rotation changes.
    AffineTransform nodeToParentTransform() const {
        if (transformDirty_) updateTransform();
        return transform_;
    }
    // Maps the parent's space to node space (the identity when the node cannot be inverted).
    AffineTransform parentToNodeTransform() const;
    // Maps node space to world (design) space, through every ancestor.
    AffineTransform nodeToWorldTransform() const;
    // Maps world (design) space to node space.
    AffineTransform worldToNodeTransform() const;
    // The axis-aligned box of the content rectangle in the parent's space.
    Rect boundingBox() const;
    // A world point in this node's space (origin at the node's bottom left).
    Vec2 convertToNodeSpace(const Vec2& world) const;
    // A node-space point in world space.
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // A touch (design points, origin bottom left) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- Drawing ------------------------------------------------------------------------
    // Draws the subtree: children with z < 0, the node, the others; invisible nodes skip it all.
    virtual void visit(RenderContext& ctx);
    // Draws the node itself; a plain node draws nothing.
    virtual void draw(RenderContext& ctx);

    // --- Hooks for actions and descriptions -------------------------------------------------
    // Shows a sprite frame (frame animations call this); a plain node ignores it.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // Name of the frame or picture shown, for scene descriptions ("" when none).
    virtual std::string describeFrame() const { return ""; }
    // Text shown, for scene descriptions ("" when none).
    virtual std::string describeText() const { return ""; }
    // True when the node shows text (labels), so descriptions list "text" even when empty.
    virtual bool hasText() const { return false; }

  protected:
    // Sorts children by z, then arrival, when a change asked for it.
    void sortChildrenIfNeeded() {
        if (childrenUnsorted_) sortChildren();
    }
    // Called after this node's transform-relevant properties change.
    void markTransformDirty() { transformDirty_ = true; }
    // Names the object draw() reads besides the node itself (a sprite's frame), so the walk can
    // have it loaded while the node before draws; null for none. The walk never reads through
    // it; a subclass that keeps it equal to what it draws may read it instead of its own copy,
    // which lies on a line further from the walk's fields.
    void setDrawData(const void* data) { drawData_ = data; }
    // What setDrawData() named.
    const void* drawData() const { return drawData_; }
    // Bits of the subclass's own that its draw() reads (a sprite's flips), kept among the walk's
    // fields so that drawing a node reads as few cache lines as it can.
    std::uint8_t drawFlags() const { return drawFlags_; }
    // Sets or clears the bits of mask in drawFlags().
    void setDrawFlags(std::uint8_t mask, bool on) {
        drawFlags_ = on ? std::uint8_t(drawFlags_ | mask) : std::uint8_t(drawFlags_ & ~mask);
    }

  private:
    void updateTransform() const;
    void sortChildren();
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);

    // What the draw walk reads of every node comes first, on as few cache lines as it fits.
    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;
    mutable AffineTransform transform_;
    const void* drawData_ = nullptr;
    int z_ = 0;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    bool childrenUnsorted_ = false;
    bool cascadeOpacity_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    std::uint8_t drawFlags_ = 0;
    // The rest is read when the node changes, not when it is drawn.
    bool running_ = false;
    bool ignoreAnchor_ = false;
    int tag_ = -1;
    std::uint64_t arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
};

}  // namespace engine
