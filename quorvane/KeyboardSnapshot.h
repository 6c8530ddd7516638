#ifndef QV_KEYBOARD_SNAPSHOT_H
#define QV_KEYBOARD_SNAPSHOT_H

#include <array>
#include <string>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/System/Vector2.hpp>

#include <quorvane/InputCodes.h>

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

    /// Where the key that gives `key` in the layout in force sits: the
    /// engine code of the key a US PC keyboard has at that place (its X
    /// keycode, evdev numbering), UndefinedKey for a place without one. The
    /// place of the key of that name on a US keyboard when no display can
    /// be read.
    static KeyCode positionOf(sf::Keyboard::Key key);
    /// What the key at that place shows in the layout and group in force,
    /// as the game can draw it ("Z" where a US keyboard has W, on French
    /// AZERTY); empty when there is no display or the key shows nothing
    /// printable in ASCII. Follows the layout as it changes.
    static std::string labelAt(KeyCode position);
    /// The X keycode of that place on a PC keyboard; 0 for UndefinedKey.
    static unsigned int keycodeAt(KeyCode position);
    /// A key SFML could not name (its event says Unknown) on a layout whose
    /// key there gives nothing the engine knows: the key a US keyboard has
    /// at that place, when the keyboard shows one such key gone down (or
    /// up) since its events last told; Unknown otherwise. A round trip.
    static sf::Keyboard::Key unnamedKey(bool pressed);

private:
    bool taken = false;
    // One bit per X keycode, as XQueryKeymap gives it.
    std::array<char, 32> keys{};
    unsigned int buttons = 0;
    sf::Vector2i pointer;
};

}  // namespace qv

#endif
