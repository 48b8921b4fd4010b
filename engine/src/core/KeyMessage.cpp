/*
 * Maps the host's key codes to key messages, giving nullopt for a code it does not know.
 */
#include "engine/core/KeyMessage.h"

namespace engine {

std::optional<KeyMessage> keyMessageForHostCode(int code) {
    switch (code) {
        case 4:
            return KeyMessage::Back;
        case 82:
            return KeyMessage::Menu;
        case 23:
        case 66:
            return KeyMessage::Enter;
        case 19:
            return KeyMessage::Up;
        case 20:
            return KeyMessage::Down;
        case 21:
            return KeyMessage::Left;
        case 22:
            return KeyMessage::Right;
        default:
            break;
    }
    // Relies on the digit messages being consecutive: code 7 gives Digit0 and code 9 gives Digit0
    // + 2.
    if (code >= 7 && code <= 16)
        return static_cast<KeyMessage>(static_cast<int>(KeyMessage::Digit0) + (code - 7));
    return std::nullopt;
}

}  // namespace engine
