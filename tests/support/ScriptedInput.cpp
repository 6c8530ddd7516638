/*
 * Stands in for the real keyboard, mouse and window events with what a test has set up. Queued
 * events come out of pollEvent oldest first, until it returns false and leaves its argument alone.
 * Held keys and buttons are separate state: setHeld queues no event, so a test wanting both must
 * ask for both.
 */
#include "support/ScriptedInput.h"

namespace qvtest {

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

}  // namespace qvtest
