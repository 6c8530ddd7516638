/*
 * Sets KEYBOARD_EVENT as the type, whichever constructor is used.
 */
#include <quorvane/EventKeyboard.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventKeyboard::EventKeyboard() { setType(KEYBOARD_EVENT); }

// The key doubles as its position: W is taken to sit at W.
EventKeyboard::EventKeyboard(KeyCode key, KeyboardAction action) : EventKeyboard(key, action, key) {}

EventKeyboard::EventKeyboard(KeyCode key, KeyboardAction action, KeyCode position)
    : key(key), keyboardAction(action), position(position) {
    setType(KEYBOARD_EVENT);
}

}  // namespace qv
