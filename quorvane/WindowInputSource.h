#ifndef QV_WINDOW_INPUT_SOURCE_H
#define QV_WINDOW_INPUT_SOURCE_H

#include <quorvane/InputSource.h>
#include <quorvane/KeyboardSnapshot.h>

namespace qv {

/// Reads the graphics manager's window and the devices. Held keys and buttons
/// count only while the window has focus: SFML reads the whole X server's
/// keyboard. The focus, and with it the keyboard and the pointer, are read
/// once per pass, when the event queue runs dry, just before the held keys
/// are polled; the held keys and buttons answer from that reading until the
/// next pass, and before the first nothing counts as held.
class WindowInputSource : public InputSource {
public:
    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isButtonPressed(sf::Mouse::Button button) override;
    sf::Vector2i mousePosition() override;
    /// Where the layout in force has the key.
    KeyCode positionOf(const sf::Event& given) override;
    KeyCode heldPositionOf(sf::Keyboard::Key key) override;

private:
    bool focused = false;
    KeyboardSnapshot held;
};

}  // namespace qv

#endif
