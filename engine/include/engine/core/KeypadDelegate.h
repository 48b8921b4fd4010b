#pragma once
// What a layer with key input enabled receives: one call per remote key message. The defaults
// do nothing, so a layer reacts only to the keys it overrides.

namespace engine {

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    // The Back key.
    virtual void keyBackClicked() {}
    // The Menu key.
    virtual void keyMenuClicked() {}
    // The Enter key (the remote's centre key too).
    virtual void keyEnterClicked() {}
    // The Up direction key.
    virtual void keyUpClicked() {}
    // The Down direction key.
    virtual void keyDownClicked() {}
    // The Left direction key.
    virtual void keyLeftClicked() {}
    // The Right direction key.
    virtual void keyRightClicked() {}
    // A digit key, 0 to 9.
    virtual void keyDigitClicked(int digit) { (void)digit; }
};

}  // namespace engine
