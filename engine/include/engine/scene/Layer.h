#pragma once
// A full-screen node that can take touches and remote keys. Like a scene it is the size of the
// design screen, anchored at its centre and placed by its bottom-left corner.
//
// Touch input: with touch enabled, registerWithTouchDispatcher() runs when the layer enters the
// stage (or at once when it is already running) and the layer unregisters when it exits. Key
// input: with keypad enabled the layer is added to the keypad dispatcher on enter (or at once)
// and removed on exit; delivery follows the order in which layers were added.

#include "engine/core/KeypadDelegate.h"
#include "engine/core/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
  public:
    // A new autoreleased layer, or null.
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Turns touch input on or off (registers or unregisters at once when running).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Registers this layer's touch handler: by default targeted, priority 0, not swallowing.
    // Overrides pick their own priority and swallow flag.
    virtual void registerWithTouchDispatcher();
    // Turns key input on or off (adds or removes at once when running).
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

  private:
    void unregisterInput();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
