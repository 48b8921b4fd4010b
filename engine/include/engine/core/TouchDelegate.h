#pragma once
// What a targeted touch handler receives. A handler that answers true in began gets the moved,
// ended and cancelled events of that touch.

namespace engine {

class Touch;

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;
    // A finger went down; true claims the touch.
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    // A claimed finger moved.
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    // A claimed finger went up.
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    // A claimed touch was cancelled by the host.
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

}  // namespace engine
