/*
 * Default key places for sources that don't override them: the key's own code.
 */
#include <quorvane/InputSource.h>

#include <quorvane/InputManager.h>

namespace qv {

InputSource::~InputSource() = default;

// Needs a key event, since key is one member of the event's union.
KeyCode InputSource::positionOf(const sf::Event& given) { return InputManager::toKeyCode(given.key.code); }

KeyCode InputSource::heldPositionOf(sf::Keyboard::Key key) { return InputManager::toKeyCode(key); }

}  // namespace qv
