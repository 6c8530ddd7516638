#include <quorvane/EventKeyboard.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventKeyboard::EventKeyboard() { setType(KEYBOARD_EVENT); }

EventKeyboard::EventKeyboard(KeyCode key, KeyboardAction action) : key(key), keyboardAction(action) {
    setType(KEYBOARD_EVENT);
}

}  // namespace qv
