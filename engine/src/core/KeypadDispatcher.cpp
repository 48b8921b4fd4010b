/*
 * Delivers key messages to registered delegates, which may add or remove delegates, or send
 * further keys, from inside their callbacks. For that, delegates_ does not change while
 * delivering_ is above zero: edits go to pending_, and removals are also noted in removedNow_ so
 * that a walk skips them. When the outermost delivery ends, an edited pending_ takes the place of
 * delegates_.
 */
#include "engine/core/KeypadDispatcher.h"

#include <algorithm>

#include "engine/core/KeypadDelegate.h"

namespace engine {
namespace {

void erase(std::vector<KeypadDelegate*>& list, const KeypadDelegate* d) {
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
}

}  // namespace

std::vector<KeypadDelegate*>& KeypadDispatcher::target() {
    // During a delivery changes go to a copy that replaces the list once the delivery ends.
    if (delivering_ && !changed_) {
        pending_ = delegates_;
        changed_ = true;
    }
    return changed_ ? pending_ : delegates_;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    std::vector<KeypadDelegate*>& list = target();
    // Erasing first keeps a delegate in the list only once. Adding it again moves it to the end.
    erase(list, delegate);
    list.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // Adding the delegate back during the same delivery puts it in the list but does not undo this
    // mark, so it gets no more keys until the outermost delivery ends.
    if (delivering_) removedNow_.push_back(delegate);
    erase(target(), delegate);
}

void KeypadDispatcher::removeAllDelegates() {
    // delegates_ is enough here: delegates added during the delivery are only in pending_, which
    // no walk reads.
    if (delivering_) removedNow_.insert(removedNow_.end(), delegates_.begin(), delegates_.end());
    target().clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    // Looks at the edited list, so a change made inside a callback shows at once.
    const std::vector<KeypadDelegate*>& list = changed_ ? pending_ : delegates_;
    return std::find(list.begin(), list.end(), delegate) != list.end();
}

std::vector<KeypadDelegate*> KeypadDispatcher::delegates() const {
    return changed_ ? pending_ : delegates_;
}

void KeypadDispatcher::dispatchKey(KeyMessage message) {
    if (gate_ && !gate_()) return;
    ++delivering_;
    // The walk uses its own copy: nested deliveries and the swap at the end leave it intact.
    const std::vector<KeypadDelegate*> walk = delegates_;
    for (KeypadDelegate* d : walk) {
        // A delegate removed during this delivery may be gone: never call it again.
        if (std::find(removedNow_.begin(), removedNow_.end(), d) != removedNow_.end()) continue;
        switch (message) {
            case KeyMessage::Back:
                d->keyBackClicked();
                break;
            case KeyMessage::Menu:
                d->keyMenuClicked();
                break;
            case KeyMessage::Enter:
                d->keyEnterClicked();
                break;
            case KeyMessage::Up:
                d->keyUpClicked();
                break;
            case KeyMessage::Down:
                d->keyDownClicked();
                break;
            case KeyMessage::Left:
                d->keyLeftClicked();
                break;
            case KeyMessage::Right:
                d->keyRightClicked();
                break;
            default:
                // Only digits are left here: Digit0 + 3 reaches the delegate as 3.
                d->keyDigitClicked(static_cast<int>(message) -
                                   static_cast<int>(KeyMessage::Digit0));
                break;
        }
    }
    // A nested delivery leaves the changes alone, since the outer walk still needs removedNow_.
    if (--delivering_ == 0) {
        if (changed_) delegates_.swap(pending_);
        pending_.clear();
        changed_ = false;
        removedNow_.clear();
    }
}

bool KeypadDispatcher::dispatchHostKey(int androidKeyCode) {
    std::optional<KeyMessage> message = keyMessageForHostCode(androidKeyCode);
    if (!message) return false;
    dispatchKey(*message);
    // True means that the code was known, even if the gate stopped the message.
    return true;
}

}  // namespace engine
