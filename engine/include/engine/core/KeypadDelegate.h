#pragma once
// What a layer with key input enabled receives: one call per remote key message. The defaults
// do nothing, so a layer reacts only to the keys it overrides.

namespace engine {

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual void keyEnterClicked() {}
    virtual void keyUpClicked() {}
    virtual void keyDownClicked() {}
    virtual void keyLeftClicked() {}
    virtual void keyRightClicked() {}
    // A digit key, 0 to 9.
    virtual void keyDigitClicked(int digit) { (void)digit; }
};

}  // namespace engine
