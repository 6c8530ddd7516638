#ifndef QV_EVENT_KEYBOARD_H
#define QV_EVENT_KEYBOARD_H

#include <quorvane/Event.h>
#include <quorvane/InputCodes.h>

namespace qv {

class EventKeyboard : public Event {
public:
    EventKeyboard();
    EventKeyboard(KeyCode key, KeyboardAction action);

    KeyCode getKey() const { return key; }
    void setKey(KeyCode newKey) { key = newKey; }
    KeyboardAction getKeyboardAction() const { return keyboardAction; }
    void setKeyboardAction(KeyboardAction action) { keyboardAction = action; }

private:
    KeyCode key = KeyCode::UndefinedKey;
    KeyboardAction keyboardAction = KeyboardAction::UndefinedKeyboardAction;
};

}  // namespace qv

#endif
