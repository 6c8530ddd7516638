#include <quorvane/WindowInputSource.h>

#include <quorvane/GraphicsManager.h>

namespace qv {

bool WindowInputSource::pollEvent(sf::Event& event) {
    sf::RenderWindow* window = GraphicsManager::instance().getWindow();
    if (window != nullptr && window->pollEvent(event)) {
        return true;
    }
    // Each focus query is a round trip to the X server: once here rather
    // than once for each of the 70 keys and buttons polled next.
    focused = window != nullptr && window->hasFocus();
    return false;
}

bool WindowInputSource::isKeyPressed(sf::Keyboard::Key key) { return focused && sf::Keyboard::isKeyPressed(key); }

bool WindowInputSource::isButtonPressed(sf::Mouse::Button button) {
    return focused && sf::Mouse::isButtonPressed(button);
}

sf::Vector2i WindowInputSource::mousePosition() { return sf::Mouse::getPosition(); }

}  // namespace qv
