#ifndef QV_TESTING_SCRIPTED_INPUT_H
#define QV_TESTING_SCRIPTED_INPUT_H

#include <deque>
#include <set>

#include <quorvane/InputCodes.h>
#include <quorvane/InputSource.h>

/// The engine's test kit (Quorvane::testing, quorvane-testing.pc): what a
/// game's tests drive the engine with and read it back by.
namespace qv::testing {

/// An input source driven by the test, in place of the window: queued
/// window events and a set of keys and buttons held down, as the devices
/// would report them. A key pressed here reaches the objects as the window's
/// does: KeyPressed in the next frame, then KeyDown every frame it is held,
/// KeyReleased once let go. Pads are told by their events only, as SFML
/// gives them to a window.
class ScriptedInput : public InputSource {
public:
    /// What the input pass reads.
    ///@{
    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isButtonPressed(sf::Mouse::Button button) override;
    sf::Vector2i mousePosition() override { return mouse; }
    ///@}

    /// The key goes down and stays held until release().
    void press(KeyCode key);
    /// The held key comes up.
    void release(KeyCode key);
    /// Pressed and let go before the next frame: KeyPressed and KeyReleased,
    /// no KeyDown.
    void tap(KeyCode key);
    /// The window loses or gains the focus.
    ///@{
    void loseFocus() { queueFocus(false); }
    void gainFocus() { queueFocus(true); }
    ///@}
    /// The window's close button.
    void queueClosed();

    /// A pad: plugged in, pulled out, a button, a stick or D-pad axis
    /// (-100 to 100, as SFML reports it).
    ///@{
    void connectPad(unsigned int pad) { queueJoystickConnected(pad); }
    void disconnectPad(unsigned int pad) { queueJoystickDisconnected(pad); }
    void pressButton(unsigned int pad, unsigned int button) { queueJoystickButton(pad, button, true); }
    void releaseButton(unsigned int pad, unsigned int button) { queueJoystickButton(pad, button, false); }
    void moveAxis(unsigned int pad, sf::Joystick::Axis axis, float position) {
        queueJoystickAxis(pad, axis, position);
    }
    ///@}

    /// SFML's own terms, for what the calls above do not say.
    ///@{
    void queue(const sf::Event& event) { events.push_back(event); }
    void queueKey(sf::Event::EventType type, sf::Keyboard::Key key);
    void queueFocus(bool gained);
    void queueJoystickButton(unsigned int joystick, unsigned int button, bool pressed);
    void queueJoystickAxis(unsigned int joystick, sf::Joystick::Axis axis, float position);
    void queueJoystickConnected(unsigned int joystick);
    void queueJoystickDisconnected(unsigned int joystick);
    void setHeld(sf::Keyboard::Key key, bool held);
    void setHeld(sf::Mouse::Button button, bool held);
    void setMousePosition(sf::Vector2i position) { mouse = position; }
    ///@}
    /// Whether events wait, and how many.
    ///@{
    bool empty() const { return events.empty(); }
    std::size_t pending() const { return events.size(); }
    ///@}

private:
    std::deque<sf::Event> events;
    std::set<int> heldKeys;
    std::set<int> heldButtons;
    sf::Vector2i mouse;
};

}  // namespace qv::testing

#endif
