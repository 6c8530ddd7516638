#ifndef QV_EVENT_KEYBOARD_H
#define QV_EVENT_KEYBOARD_H

#include <quorvane/Event.h>
#include <quorvane/InputCodes.h>

namespace qv {

/// A key pressed, released or held, in the engine's key numbering.
class EventKeyboard : public Event {
public:
    EventKeyboard();
    /// That key doing that, at the place where a US keyboard has it.
    EventKeyboard(KeyCode key, KeyboardAction action);
    /// That key doing that, at that place.
    EventKeyboard(KeyCode key, KeyboardAction action, KeyCode position);

    /// The key and what it did.
    ///@{
    KeyCode getKey() const { return key; }
    void setKey(KeyCode newKey) { key = newKey; }
    KeyboardAction getKeyboardAction() const { return keyboardAction; }
    void setKeyboardAction(KeyboardAction action) { keyboardAction = action; }
    ///@}
    /// Where the key sits, whatever the layout makes it give: the code of
    /// the key a US PC keyboard has at that place (W for the key a French
    /// AZERTY labels Z); UndefinedKey when the place is not known.
    ///@{
    KeyCode getKeyPosition() const { return position; }
    void setKeyPosition(KeyCode place) { position = place; }
    ///@}

private:
    KeyCode key = KeyCode::UndefinedKey;
    KeyboardAction keyboardAction = KeyboardAction::UndefinedKeyboardAction;
    KeyCode position = KeyCode::UndefinedKey;
};

}  // namespace qv

#endif
