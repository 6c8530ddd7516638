#ifndef QV_GAMEPAD_INPUT_H
#define QV_GAMEPAD_INPUT_H

#include <map>
#include <utility>
#include <vector>

#include <quorvane/InputCodes.h>
#include <quorvane/FilteringInputSource.h>

namespace qv {

/// One control of a pad: a button, or an axis pushed one way past the dead
/// zone. On Linux (SFML's joystick driver) every axis is negative up and
/// left, the D-pad's PovY too: its hat reads -100 for up, +100 for down.
struct GamepadControl {
    /// A button, or one half of an axis.
    enum class Kind { Button, AxisNegative, AxisPositive };
    /// Which of them it is.
    Kind kind = Kind::Button;
    /// The button's number, or the axis (an sf::Joystick::Axis).
    unsigned int index = 0;

    /// A control of each kind.
    ///@{
    static GamepadControl button(unsigned int number);
    static GamepadControl axisNegative(sf::Joystick::Axis axis);
    static GamepadControl axisPositive(sf::Joystick::Axis axis);
    ///@}

    /// Compare controls, so they can key a map.
    ///@{
    bool operator==(const GamepadControl& other) const { return kind == other.kind && index == other.index; }
    bool operator<(const GamepadControl& other) const {
    ///@}
        return kind != other.kind ? kind < other.kind : index < other.index;
    }
};

/// A control and a key it gives. A control bound more than once gives its
/// keys in the order of the table.
struct GamepadBinding {
    /// The gamepad control bound.
    GamepadControl control;
    /// The key it acts as.
    KeyCode key = KeyCode::UndefinedKey;
};

/// Plays the keyboard with any pad SFML knows (up to sf::Joystick::Count):
/// the inner source's joystick events become key events by a table, and are
/// not passed on. A control going down gives a KeyPressed of each of its keys,
/// coming up a KeyReleased; a key held by several controls, of one pad or
/// several, goes down with the first and up with the last. A key reads as
/// held while a control gives it or the inner source holds it.
///
/// The pads' state is told by the events alone. A pad pulled out lets go of
/// everything it held. When the window loses the focus every key the pads
/// give goes up, before the loss is passed on; as with the keyboard, a
/// control held then or pressed while out of focus counts again only once it
/// is let go and pressed anew in focus. Everything else passes through.
class GamepadInput : public FilteringInputSource {
public:
    /// An axis counts as pushed beyond deadZone (of SFML's -100 to 100).
    /// With no bindings the pads give nothing.
    GamepadInput(InputSource& inner, std::vector<GamepadBinding> bindings = {}, float deadZone = 50.0f);

    /// The game's table, before the first pass: what the pads hold now is
    /// let go of silently.
    void setBindings(std::vector<GamepadBinding> table, float zone);

    bool isKeyPressed(sf::Keyboard::Key key) override;
    /// A key a pad gives sits where a US keyboard has it.
    KeyCode heldPositionOf(sf::Keyboard::Key key) override;

protected:
    /// True when the event was the pads' or a focus loss, and is not passed on as it came.
    bool take(const sf::Event& event) override;

private:
    using PadControl = std::pair<unsigned int, GamepadControl>;

    void moveAxis(unsigned int pad, sf::Joystick::Axis axis, float position);
    void press(unsigned int pad, const GamepadControl& control);
    void release(unsigned int pad, const GamepadControl& control);
    void dropPad(unsigned int pad);
    void loseFocus();
    bool isBound(const GamepadControl& control) const;
    bool givenByPads(KeyCode key) const;
    // A key event for each key of the control nothing else gives now.
    void announce(const GamepadControl& control, sf::Event::EventType type);

    std::vector<GamepadBinding> bindings;
    float deadZone;
    // Bound controls down on each pad: true while they give their keys,
    // false when held past a focus loss or pressed out of focus.
    std::map<PadControl, bool> down;
    bool focused = true;
};

}  // namespace qv

#endif
