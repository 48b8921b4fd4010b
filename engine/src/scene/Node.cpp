/*
 * Implements the scene tree: a node holds counted references to its children and a plain pointer
 * back to its parent, and transforms, opacity and lifecycle calls flow from parent to child.
 * Attaching to a running parent enters the child; detaching exits it if it runs and, on request,
 * cleans it up. running_ also decides whether new actions and schedules start paused. Lifecycle
 * callbacks may alter the tree, so those walks go over copies and check each child's parent again.
 * visit() draws in (z, arrival) order, with children of negative z behind the node itself.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// Arrival stamps are global, so a child re-added elsewhere always counts as the newest.
std::uint64_t nextArrival = 0;

Scheduler& scheduler() {
    return *Director::shared().getScheduler();
}
ActionManager& actions() {
    return *Director::shared().getActionManager();
}

}  // namespace

Node* Node::create() {
    auto* n = new Node;
    return finishCreate(n, n->init());
}

Node::Node() = default;

Node::~Node() {
    // A child can outlive this node when something else holds a reference, so its plain back
    // pointer is cleared before it dangles.
    for (RefPtr<Node>& child : children_) child->parent_ = nullptr;
    // The promise of the engine: nothing scheduled on a destroyed node ever runs.
    actions().targetDestroyed(this);
    scheduler().unscheduleAllForTarget(this);
    NotificationCenter::shared().removeAllObservers(this);
}

bool Node::init() {
    return true;
}

// --- Tree --------------------------------------------------------------------------------------

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: %s already has a parent, ignored", child->className().c_str());
        return;
    }
    // Finding child on the way to the root would mean a loop, and climbs such as
    // nodeToWorldTransform() would never end. Starting at this also refuses adding a node to
    // itself.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node::addChild: %s cannot be its own descendant, ignored",
                child->className().c_str());
            return;
        }
    }
    child->tag_ = tag;
    insertChild(child, z);
    child->parent_ = this;
    // List and parent link are both in place before the callbacks run, so onEnter() can already
    // use the parent. A child added to a node that is not running is entered later by this node's
    // own onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = ++nextArrival;
    // Children stay sorted by (z, arrival); the newcomer is the latest at its z.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const RefPtr<Node>& c) { return zz < c->z_; });
    // upper_bound lands behind all children of equal z: a child with z 0 joining -1, 0, 0, 5 goes
    // in at index 3.
    children_.insert(at, RefPtr<Node>(child));
}

Node* Node::getChildByTag(int tag) const {
    for (const RefPtr<Node>& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // alive until the end of this function
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks may have changed the children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // A callback may already have given the child another parent; that newer link must stay.
    if (child->parent_ == this) child->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Emptying the list first means that children added by the callbacks below go into the fresh
    // list and survive this call.
    old.swap(children_);
    for (RefPtr<Node>& child : old) {
        if (child->parent_ != this) continue;
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent's list held the last reference, this node is destroyed by the time the call
    // returns. A caller that still needs it must hold a reference of its own, as
    // ParticleSystem::update() does.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        log("Node::reorderChild: not a child, ignored");
        return;
    }
    // The erase below drops the list's reference, which may be the last one; keep holds the child
    // until it is inserted again.
    RefPtr<Node> keep = *it;
    children_.erase(it);
    // The child gets a new arrival stamp, so it ends up in front of its equals even when z is
    // unchanged.
    insertChild(child, z);
}

void Node::sortChildren() {
    // The same order that insertChild() keeps: z first, then arrival.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
                     });
    childrenUnsorted_ = false;
}

// --- Properties --------------------------------------------------------------------------------

void Node::setZOrder(int z) {
    // Under a parent the node must also move within the sorted list, so writing z_ alone would
    // leave that list out of order.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool v) {
    visible_ = v;
}

void Node::setOpacity(std::uint8_t o) {
    opacity_ = o;
}

std::uint8_t Node::getDisplayedOpacity() const {
    // The climb ends at the first parent that does not cascade. Each level rounds down: 128 under
    // a displayed 128 gives 16384 / 255 = 64.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so an action or schedule that a child's onEnter() starts on
    // this node is not added paused.
    running_ = true;
    resumeSchedulerAndActions();
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids = children_;
    // Checked for each child because an earlier onEnter() may have removed it, stopped this node,
    // or entered it already through addChild().
    for (RefPtr<Node>& child : kids)
        if (child->parent_ == this && running_ && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids = children_;
    for (RefPtr<Node>& child : kids)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids = children_;
    for (RefPtr<Node>& child : kids)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Actions and schedules are paused, not removed, so a node taken out without cleanup continues
    // them at its next onEnter().
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<RefPtr<Node>> kids = children_;
    for (RefPtr<Node>& child : kids)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // Drops what onExit() only pauses, here and in the whole subtree; a node added again
    // afterwards has none of its earlier actions or schedules to resume.
    stopAllActions();
    unscheduleAllSchedules();
    std::vector<RefPtr<Node>> kids = children_;
    for (RefPtr<Node>& child : kids)
        if (child->parent_ == this) child->cleanup();
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // On a node that is not running the action is added paused and waits for onEnter() to resume
    // it. The schedule calls below follow the same rule.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

int Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(this);
}

// --- Schedules ---------------------------------------------------------------------------------

void Node::schedule(ScheduleFn fn, float interval, const std::string& key) {
    scheduler().schedule(this, key, std::move(fn), interval, !running_);
}

void Node::scheduleOnce(ScheduleFn fn, float delay, const std::string& key) {
    scheduler().scheduleOnce(this, key, std::move(fn), delay, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllSchedules() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- Geometry ----------------------------------------------------------------------------------

void Node::updateTransform() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) on 100 x 40 is the point (50, 20).
    Vec2 anchorPts(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // position_ is normally where the anchor point lands. With ignoreAnchor_ the anchor offset is
    // added back, so an unrotated, unscaled node has its local origin at position_.
    Vec2 at = ignoreAnchor_ ? position_ + anchorPts : position_;
    // Applied from the last line to the first: the anchor moves to the origin, then scaling,
    // rotation and translation follow. This order makes the node scale and turn about its anchor.
    transform_ = AffineTransform::translation(at.x, at.y)
                     .after(AffineTransform::rotationClockwise(rotation_))
                     .after(AffineTransform::scaling(scaleX_, scaleY_))
                     .after(AffineTransform::translation(-anchorPts.x, -anchorPts.y));
    transformDirty_ = false;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent's matrix is applied after what is gathered so far, so every step carries t one
    // level further up.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Rect Node::boundingBox() const {
    // The result is in the parent's space, not the world's, and children that stick out of the
    // content size are not counted.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return {};
    return convertToNodeSpace(touch->getLocation());
}

// --- Drawing -----------------------------------------------------------------------------------

namespace {
// Asks the processor to start loading the lines of a node the walk reads: its first 112 bytes,
// which hold the walk's fields (Node's first members), on whichever lines they fall.
inline void prefetchNode(const Node* n) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(n);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    // The last byte of the range: 112 bytes that start near the end of a 64-byte line reach into a
    // third line, which the first two requests can miss.
    __builtin_prefetch(p + 111);
#else
    (void)n;
#endif
}
// The same for the first 128 bytes of what a node's draw() reads besides the node.
inline void prefetchDrawData(const void* d) {
#if defined(__GNUC__)
    if (!d) return;
    __builtin_prefetch(d);
    __builtin_prefetch(static_cast<const char*>(d) + 64);
    __builtin_prefetch(static_cast<const char*>(d) + 127);
#else
    (void)d;
#endif
}
}  // namespace

void Node::visit(RenderContext& ctx) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    RenderContext::State saved;  // read field by field, as setState() writes it
    saved.transform = ctx.transform();
    saved.opacity = ctx.opacity();
    RenderContext::State mine;
    mine.transform = saved.transform.after(nodeToParentTransform());
    // The parent's visit() has put its own combined opacity into the context, so one
    // multiplication does what getDisplayedOpacity() needs a climb for.
    mine.opacity = (parent_ && parent_->cascadeOpacity_)
                       ? static_cast<std::uint8_t>(opacity_ * saved.opacity / 255)
                       : opacity_;
    ctx.setState(mine);
    if (children_.empty()) {  // most nodes drawn are leaves (sprites, labels)
        if (ctx.backend()) ctx.backend()->nodeVisited(*this);
        draw(ctx);
        ctx.setState(saved);
        return;
    }
    // A wide scene's children are far apart in memory: ask for the next ones' fields early.
    const auto ahead = [this](std::size_t i) {
        // The draw data pointer is itself a field of the node, so nodes are requested one step
        // earlier. At i = 3 this asks for node 5 and for the draw data of node 4, whose fields
        // were requested at i = 2.
        if (i + 2 < children_.size()) prefetchNode(children_[i + 2].get());
        if (i + 1 < children_.size()) prefetchDrawData(children_[i + 1]->drawData_);
    };
    std::size_t i = 0;
    // Index-based: drawing must not change the tree, but a misbehaving draw() must not crash it.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        ahead(i);
        // Set again for each child, so that nothing the previous one left in the context reaches
        // the next.
        ctx.setState(mine);
        // Holds the child through its visit even if drawing takes it out of the tree.
        RefPtr<Node> child = children_[i];
        child->visit(ctx);
    }
    ctx.setState(mine);
    if (ctx.backend()) ctx.backend()->nodeVisited(*this);
    draw(ctx);
    for (; i < children_.size(); ++i) {
        ahead(i);
        ctx.setState(mine);
        RefPtr<Node> child = children_[i];
        child->visit(ctx);
    }
    ctx.setState(saved);
}

void Node::draw(RenderContext& ctx) {
    (void)ctx;
}

void Node::setDisplayFrame(SpriteFrame* frame) {
    (void)frame;
}

}  // namespace engine
