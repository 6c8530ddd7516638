#ifndef QV_EVENT_KEYBOARD_H
#define QV_EVENT_KEYBOARD_H

#include <quorvane/Event.h>
#include <quorvane/InputCodes.h>

namespace qv {

/// A key pressed, released or held, in the engine's key numbering.
class EventKeyboard : public Event {
public:
    EventKeyboard();
    /// That key doing that.
    EventKeyboard(KeyCode key, KeyboardAction action);

    /// The key and what it did.
    ///@{
    KeyCode getKey() const { return key; }
    void setKey(KeyCode newKey) { key = newKey; }
    KeyboardAction getKeyboardAction() const { return keyboardAction; }
    void setKeyboardAction(KeyboardAction action) { keyboardAction = action; }
    ///@}

private:
    KeyCode key = KeyCode::UndefinedKey;
    KeyboardAction keyboardAction = KeyboardAction::UndefinedKeyboardAction;
};

}  // namespace qv

#endif
