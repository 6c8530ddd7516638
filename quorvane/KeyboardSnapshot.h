#ifndef QV_KEYBOARD_SNAPSHOT_H
#define QV_KEYBOARD_SNAPSHOT_H

#include <array>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/System/Vector2.hpp>

namespace qv {

/// The keyboard and the pointer of the X server as they were at one moment,
/// read in one round trip each: asking SFML key by key costs a round trip
/// per key, and a pass polls some 70 keys and buttons. Answers the same as
/// sf::Keyboard::isKeyPressed, sf::Mouse::isButtonPressed and
/// sf::Mouse::getPosition would have then; until the first read, or when no
/// display could be opened, it asks SFML instead. For the thread that runs
/// the input passes only.
class KeyboardSnapshot {
public:
    /// Takes a new snapshot. False when there is no display to read, and
    /// the answers come from SFML until a read succeeds.
    bool read();

    /// Whether the key was down at the last read.
    bool isKeyPressed(sf::Keyboard::Key key) const;
    /// Whether the pointer's button was down at the last read.
    bool isButtonPressed(sf::Mouse::Button button) const;
    /// Desktop pixel coordinates.
    sf::Vector2i mousePosition() const;

private:
    bool taken = false;
    // One bit per X keycode, as XQueryKeymap gives it.
    std::array<char, 32> keys{};
    unsigned int buttons = 0;
    sf::Vector2i pointer;
};

}  // namespace qv

#endif
