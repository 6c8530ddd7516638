#ifndef QV_TEST_SCRIPTED_INPUT_H
#define QV_TEST_SCRIPTED_INPUT_H

#include <deque>
#include <set>

#include <quorvane/InputCodes.h>
#include <quorvane/InputSource.h>

namespace qvtest {

// An input source driven by the test: queued window events and a set of
// keys and buttons held down, as the devices would report them. Pads are
// told by their events only, as SFML gives them to a window.
class ScriptedInput : public qv::InputSource {
public:
    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isButtonPressed(sf::Mouse::Button button) override;
    sf::Vector2i mousePosition() override { return mouse; }

    void queue(const sf::Event& event) { events.push_back(event); }
    void queueKey(sf::Event::EventType type, sf::Keyboard::Key key);
    void queueClosed();
    void queueFocus(bool gained);
    void queueJoystickButton(unsigned int joystick, unsigned int button, bool pressed);
    void queueJoystickAxis(unsigned int joystick, sf::Joystick::Axis axis, float position);
    void queueJoystickConnected(unsigned int joystick);
    void queueJoystickDisconnected(unsigned int joystick);
    void setHeld(sf::Keyboard::Key key, bool held);
    void setHeld(sf::Mouse::Button button, bool held);
    void setMousePosition(sf::Vector2i position) { mouse = position; }
    bool empty() const { return events.empty(); }
    std::size_t pending() const { return events.size(); }

private:
    std::deque<sf::Event> events;
    std::set<int> heldKeys;
    std::set<int> heldButtons;
    sf::Vector2i mouse;
};

}  // namespace qvtest

#endif
