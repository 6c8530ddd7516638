/*
 * Stands in for the window's input with two separate stores: a queue of events, handed out oldest
 * first, and sets of the keys and buttons held now. press() and release() change both, tap() and
 * the queue calls only the events, setHeld() only the sets. A held state shows at once, while its
 * event waits for pollEvent().
 */
#include <quorvane/testing/ScriptedInput.h>

#include <quorvane/InputManager.h>

namespace qv::testing {

// Hands out one event a call; when the queue is empty, event is left as it was.
bool ScriptedInput::pollEvent(sf::Event& event) {
    if (events.empty()) {
        return false;
    }
    event = events.front();
    events.pop_front();
    return true;
}

bool ScriptedInput::isKeyPressed(sf::Keyboard::Key key) { return heldKeys.count(key) != 0; }

bool ScriptedInput::isButtonPressed(sf::Mouse::Button button) { return heldButtons.count(button) != 0; }

// Both steps are needed: the event tells of a single press, and only the held set makes
// isKeyPressed() answer true in later frames.
void ScriptedInput::press(KeyCode key) {
    const sf::Keyboard::Key sfml = InputManager::toSfmlKey(key);
    queueKey(sf::Event::KeyPressed, sfml);
    setHeld(sfml, true);
}

void ScriptedInput::release(KeyCode key) {
    const sf::Keyboard::Key sfml = InputManager::toSfmlKey(key);
    queueKey(sf::Event::KeyReleased, sfml);
    setHeld(sfml, false);
}

// The held set is not touched, so a key already held by press() still reads as held after a tap.
void ScriptedInput::tap(KeyCode key) {
    const sf::Keyboard::Key sfml = InputManager::toSfmlKey(key);
    queueKey(sf::Event::KeyPressed, sfml);
    queueKey(sf::Event::KeyReleased, sfml);
}

void ScriptedInput::queueKey(sf::Event::EventType type, sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = type;
    event.key.code = key;
    queue(event);
}

void ScriptedInput::queueClosed() {
    sf::Event event{};
    event.type = sf::Event::Closed;
    queue(event);
}

void ScriptedInput::queueFocus(bool gained) {
    sf::Event event{};
    event.type = gained ? sf::Event::GainedFocus : sf::Event::LostFocus;
    queue(event);
}

void ScriptedInput::queueJoystickButton(unsigned int joystick, unsigned int button, bool pressed) {
    sf::Event event{};
    event.type = pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    event.joystickButton.joystickId = joystick;
    event.joystickButton.button = button;
    queue(event);
}

void ScriptedInput::queueJoystickAxis(unsigned int joystick, sf::Joystick::Axis axis, float position) {
    sf::Event event{};
    event.type = sf::Event::JoystickMoved;
    event.joystickMove.joystickId = joystick;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    queue(event);
}

void ScriptedInput::queueJoystickConnected(unsigned int joystick) {
    sf::Event event{};
    event.type = sf::Event::JoystickConnected;
    event.joystickConnect.joystickId = joystick;
    queue(event);
}

void ScriptedInput::queueJoystickDisconnected(unsigned int joystick) {
    sf::Event event{};
    event.type = sf::Event::JoystickDisconnected;
    // SFML uses joystickConnect for both plugging in and pulling out.
    event.joystickConnect.joystickId = joystick;
    queue(event);
}

// The set holds a key once, so one release ends several presses; letting go of a key that is not
// held does nothing.
void ScriptedInput::setHeld(sf::Keyboard::Key key, bool held) {
    if (held) {
        heldKeys.insert(key);
    } else {
        heldKeys.erase(key);
    }
}

void ScriptedInput::setHeld(sf::Mouse::Button button, bool held) {
    if (held) {
        heldButtons.insert(button);
    } else {
        heldButtons.erase(button);
    }
}

}  // namespace qv::testing
