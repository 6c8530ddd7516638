#ifndef QV_INPUT_SOURCE_H
#define QV_INPUT_SOURCE_H

#include <SFML/Window.hpp>

#include <quorvane/InputCodes.h>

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

    /// Where the key of a key event this source just gave sits, and where
    /// the held key that gives `key` sits: the engine code of the key a US
    /// PC keyboard has at that place, UndefinedKey for a place without one.
    /// Unless a source knows better, where a US keyboard has that key.
    ///@{
    virtual KeyCode positionOf(const sf::Event& given);
    virtual KeyCode heldPositionOf(sf::Keyboard::Key key);
    ///@}
};

}  // namespace qv

#endif
