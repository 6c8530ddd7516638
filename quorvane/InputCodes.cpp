/*
 * Gives each key code its name and finds the code again from the name, both through one table kept
 * in the enumeration's order.
 */
#include <quorvane/InputCodes.h>

#include <cstddef>

namespace qv {

namespace {

// Indexed by code + 1, so that UndefinedKey (-1) comes first.
const char* const KEY_NAMES[KEY_CODE_COUNT + 1] = {
    "UndefinedKey",
    "Space", "Return", "Escape", "Tab",
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
    "Pause", "Minus", "Plus", "Tilde", "Period", "Comma", "Slash",
    "ControlLeft", "ControlRight", "ShiftLeft", "ShiftRight",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9", "Num0",
};

}  // namespace

const char* keyName(KeyCode code) {
    const int index = static_cast<int>(code) + 1;
    // The table has 68 entries, so KEY_CODE_COUNT itself is a good index: Num0 is code 66, index
    // 67.
    if (index < 0 || index > KEY_CODE_COUNT) {
        return nullptr;
    }
    return KEY_NAMES[index];
}

// Takes the shift by one off again: "Space" is found at index 1 and gives code 0. Case counts, and
// code is left as it was when no name matches.
bool keyFromName(const std::string& name, KeyCode& code) {
    for (int index = 0; index <= KEY_CODE_COUNT; ++index) {
        if (name == KEY_NAMES[index]) {
            code = static_cast<KeyCode>(index - 1);
            return true;
        }
    }
    return false;
}

}  // namespace qv
