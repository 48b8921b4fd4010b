#pragma once
// Delivers remote key messages to every delegate, in the order in which they enabled key input.
//
// Adding a delegate that is already there moves it to the end. Additions and moves made during a
// delivery take effect after it; a delegate removed during a delivery is not called again, not
// even later in that delivery (it may be about to be destroyed).

#include <functional>
#include <vector>

#include "engine/core/KeyMessage.h"

namespace engine {

class KeypadDelegate;

class KeypadDispatcher {
  public:
    // Appends the delegate (moving it to the end when it is already there).
    void addDelegate(KeypadDelegate* delegate);
    // Removes the delegate; unknown ones are ignored.
    void removeDelegate(KeypadDelegate* delegate);
    // Removes every delegate.
    void removeAllDelegates();
    // True when the delegate is registered (pending changes included).
    bool hasDelegate(const KeypadDelegate* delegate) const;
    // The registered delegates in delivery order (pending changes included).
    std::vector<KeypadDelegate*> delegates() const;

    // Delivers one message to each delegate (nothing while the gate is closed).
    void dispatchKey(KeyMessage message);
    // The host's key entry: true for a mapped key code (delivered or not), false for any other.
    bool dispatchHostKey(int androidKeyCode);

    // Decides whether keys are delivered now (the director installs one); none lets all through.
    void setGate(std::function<bool()> gate) { gate_ = std::move(gate); }

  private:
    std::vector<KeypadDelegate*>& target();

    std::vector<KeypadDelegate*> delegates_;
    std::vector<KeypadDelegate*> pending_;     // the list to install once the delivery ends
    std::vector<KeypadDelegate*> removedNow_;  // removed during the delivery in progress
    int delivering_ = 0;
    bool changed_ = false;
    std::function<bool()> gate_;
};

}  // namespace engine
