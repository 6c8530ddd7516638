#ifndef QV_INPUT_SOURCE_H
#define QV_INPUT_SOURCE_H

#include <SFML/Window.hpp>

namespace qv {

/// Where the input pass reads window events and held keys and buttons: the
/// real window in the game, a script in tests.
class InputSource {
public:
    virtual ~InputSource();
    /// Takes the next window event; false when there is none.
    virtual bool pollEvent(sf::Event& event) = 0;
    /// True while that key is held.
    virtual bool isKeyPressed(sf::Keyboard::Key key) = 0;
    /// True while that mouse button is held.
    virtual bool isButtonPressed(sf::Mouse::Button button) = 0;
    /// Desktop pixel coordinates.
    virtual sf::Vector2i mousePosition() = 0;
};

}  // namespace qv

#endif
