#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/HostTouchInput.h"
#include "engine/core/TouchDelegate.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insert(HandlerPtr h) {
    // After every handler of a smaller or equal priority: equal priorities keep their arrival.
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), h->priority,
                               [](int p, const HandlerPtr& o) { return p < o->priority; });
    handlers_.insert(at, std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    if (hasDelegate(delegate)) {
        log("TouchDispatcher: handler already registered, ignored");
        return;
    }
    auto h = std::make_shared<Handler>(Handler{delegate, priority, swallowsTouches});
    if (dispatching_)
        pendingAdds_.push_back(std::move(h));
    else
        insert(std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    // Marked first, so a walk in progress and the claim lists skip it from now on.
    for (const HandlerPtr& h : handlers_)
        if (h->delegate == delegate) h->removed = true;
    for (const HandlerPtr& h : pendingAdds_)
        if (h->delegate == delegate) h->removed = true;
    if (!dispatching_) {
        auto gone = [](const HandlerPtr& h) { return h->removed; };
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), gone), handlers_.end());
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (const HandlerPtr& h : handlers_) h->removed = true;
    for (const HandlerPtr& h : pendingAdds_) h->removed = true;
    if (!dispatching_) handlers_.clear();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    for (const HandlerPtr& h : handlers_)
        if (h->delegate == delegate && !h->removed) return true;
    for (const HandlerPtr& h : pendingAdds_)
        if (h->delegate == delegate && !h->removed) return true;
    return false;
}

std::size_t TouchDispatcher::delegateCount() const {
    std::size_t n = 0;
    for (const HandlerPtr& h : handlers_) n += h->removed ? 0 : 1;
    for (const HandlerPtr& h : pendingAdds_) n += h->removed ? 0 : 1;
    return n;
}

void TouchDispatcher::endDispatch() {
    if (--dispatching_ > 0) return;
    auto gone = [](const HandlerPtr& h) { return h->removed; };
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), gone), handlers_.end());
    std::vector<HandlerPtr> adds;
    adds.swap(pendingAdds_);
    for (HandlerPtr& h : adds)
        if (!h->removed) insert(std::move(h));
}

void TouchDispatcher::beganAt(int id, const Vec2& point) {
    if (touches_.count(id)) {
        log("TouchDispatcher: touch %d began twice, ignored", id);
        return;
    }
    LiveTouch& live = touches_[id];
    live.touch = RefPtr<Touch>::adopt(new Touch(id, point));
    // Closed (no scene yet, or a transition): the finger is tracked so that its later events
    // pass quietly, but no handler claims it.
    if (!open()) return;
    RefPtr<Touch> touch = live.touch;
    beginDispatch();
    // A copy of the list: handlers may add or remove handlers while they run.
    std::vector<HandlerPtr> walk = handlers_;
    std::vector<HandlerPtr> claimers;
    for (const HandlerPtr& h : walk) {
        if (h->removed) continue;
        if (!h->delegate->onTouchBegan(touch.get())) continue;
        claimers.push_back(h);
        if (h->swallows) break;
    }
    // A handler may have ended or cancelled this very touch from inside its began.
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.touch == touch)
        it->second.claimers = std::move(claimers);
    endDispatch();
}

void TouchDispatcher::deliver(int id, const Vec2& point, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        log("TouchDispatcher: touch %d %s without a begin, ignored", id,
            phase == Phase::Moved   ? "moved"
            : phase == Phase::Ended ? "ended"
                                    : "cancelled");
        return;
    }
    RefPtr<Touch> touch = it->second.touch;
    std::vector<HandlerPtr> claimers = it->second.claimers;
    // An ended finger is forgotten first, so its id may go down again from inside a handler.
    if (phase != Phase::Moved) touches_.erase(it);
    // Closed (a transition runs): the finger is still tracked, but no one hears of it.
    if (!open()) return;
    touch->moveTo(point);
    beginDispatch();
    for (const HandlerPtr& h : claimers) {
        if (h->removed) continue;
        switch (phase) {
            case Phase::Moved:
                h->delegate->onTouchMoved(touch.get());
                break;
            case Phase::Ended:
                h->delegate->onTouchEnded(touch.get());
                break;
            case Phase::Cancelled:
                h->delegate->onTouchCancelled(touch.get());
                break;
        }
    }
    endDispatch();
}

void TouchDispatcher::movedTo(int id, const Vec2& point) {
    deliver(id, point, Phase::Moved);
}

void TouchDispatcher::endedAt(int id, const Vec2& point) {
    deliver(id, point, Phase::Ended);
}

void TouchDispatcher::cancelledAt(int id, const Vec2& point) {
    deliver(id, point, Phase::Cancelled);
}

void TouchDispatcher::touchesBegan(int id, float x, float y) {
    beganAt(id, HostTouchInput::toDesign(x, y));
}

void TouchDispatcher::touchesEnded(int id, float x, float y) {
    endedAt(id, HostTouchInput::toDesign(x, y));
}

void TouchDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys, const char* caller) {
    for (const HostTouchInput::Point& p : HostTouchInput::toDesign(caller, ids, xs, ys))
        movedTo(p.id, p.design);
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs,
                                       const std::vector<float>& ys, const char* caller) {
    for (const HostTouchInput::Point& p : HostTouchInput::toDesign(caller, ids, xs, ys))
        cancelledAt(p.id, p.design);
}

}  // namespace engine
