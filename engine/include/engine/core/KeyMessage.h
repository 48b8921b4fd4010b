#pragma once
// The remote's key messages, and the host key codes that produce them.

#include <optional>

namespace engine {

enum class KeyMessage {
    Back,
    Menu,
    Enter,
    Up,
    Down,
    Left,
    Right,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

// The message for an Android key code: 4 Back, 82 Menu, 23 and 66 Enter, 19 Up, 20 Down, 21 Left,
// 22 Right, 7..16 digits 0..9. Empty for every other code.
std::optional<KeyMessage> keyMessageForHostCode(int androidKeyCode);

}  // namespace engine
