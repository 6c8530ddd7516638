#include <quorvane/WindowInputSource.h>

#include <quorvane/GraphicsManager.h>

namespace qv {

bool WindowInputSource::pollEvent(sf::Event& event) {
    sf::RenderWindow* window = GraphicsManager::instance().getWindow();
    if (window != nullptr && window->pollEvent(event)) {
        if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) &&
            event.key.code == sf::Keyboard::Unknown) {
            event.key.code = KeyboardSnapshot::unnamedKey(event.type == sf::Event::KeyPressed);
        }
        return true;
    }
    // Each focus query and each device query is a round trip to the X
    // server: once here rather than once for each of the 70 keys and
    // buttons polled next.
    focused = window != nullptr && window->hasFocus();
    if (focused) {
        held.read();
    } else {
        // Nothing is held; the pointer is asked for afresh.
        held = KeyboardSnapshot();
    }
    return false;
}

bool WindowInputSource::isKeyPressed(sf::Keyboard::Key key) { return focused && held.isKeyPressed(key); }

bool WindowInputSource::isButtonPressed(sf::Mouse::Button button) { return focused && held.isButtonPressed(button); }

sf::Vector2i WindowInputSource::mousePosition() { return held.mousePosition(); }

KeyCode WindowInputSource::positionOf(const sf::Event& given) { return KeyboardSnapshot::positionOf(given.key.code); }

KeyCode WindowInputSource::heldPositionOf(sf::Keyboard::Key key) { return KeyboardSnapshot::positionOf(key); }

}  // namespace qv
