#pragma once
// Delivers the host's touches to targeted handlers.
//
// Handlers are walked by priority, smaller first; equal priorities in the order added. A handler
// that claims a touch in began gets that touch's moved, ended and cancelled events; a swallowing
// claim ends the walk. Several touches are tracked by id. Handlers added during a dispatch take
// part from the next one; a handler removed (during a dispatch or not) is never called again.
// While the gate says no (no scene running yet, or a transition), nothing is delivered.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Touch.h"

namespace engine {

class TouchDelegate;

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adds a targeted handler; a handler that is already registered is logged and ignored.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Removes a handler; it gets no further event, not even later in the current dispatch.
    void removeDelegate(TouchDelegate* delegate);
    // Removes every handler.
    void removeAllDelegates();
    // True when the handler is registered (and not removed).
    bool hasDelegate(const TouchDelegate* delegate) const;
    // Number of registered handlers (those added during a dispatch count once it ends).
    std::size_t delegateCount() const;

    // Pixel entry points: positions in frame pixels, origin top left, converted to design points
    // (HostTouchInput) and delivered. EngineHost's touch calls come through here; `caller` names
    // the entry point in the line a mismatched list logs.
    // An unknown id, a move without a begin and a second begin on a live id are logged and ignored.
    void touchesBegan(int id, float x, float y);
    void touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys, const char* caller = "touchesMoved");
    void touchesEnded(int id, float x, float y);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs,
                          const std::vector<float>& ys, const char* caller = "touchesCancelled");

    // The touch events in design points (origin bottom left): what EngineHost delivers.
    void beganAt(int id, const Vec2& point);
    void movedTo(int id, const Vec2& point);
    void endedAt(int id, const Vec2& point);
    void cancelledAt(int id, const Vec2& point);

    // Number of fingers down.
    std::size_t liveTouchCount() const { return touches_.size(); }
    // Forgets every finger without telling anyone (the director's reset).
    void forgetTouches() { touches_.clear(); }

    // Decides whether input is delivered now (the director installs one); none lets all through.
    void setGate(std::function<bool()> gate) { gate_ = std::move(gate); }

  private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool removed = false;
    };
    using HandlerPtr = std::shared_ptr<Handler>;
    struct LiveTouch {
        RefPtr<Touch> touch;
        std::vector<HandlerPtr> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };

    bool open() const { return !gate_ || gate_(); }
    void insert(HandlerPtr h);
    void deliver(int id, const Vec2& point, Phase phase);
    void beginDispatch() { ++dispatching_; }
    void endDispatch();

    std::vector<HandlerPtr> handlers_;  // sorted by priority, then arrival
    std::vector<HandlerPtr> pendingAdds_;
    std::map<int, LiveTouch> touches_;
    std::function<bool()> gate_;
    int dispatching_ = 0;
};

}  // namespace engine
