#ifndef QV_INPUT_MANAGER_H
#define QV_INPUT_MANAGER_H

#include <SFML/Window.hpp>

#include <quorvane/InputCodes.h>
#include <quorvane/Manager.h>

namespace qv {

class InputSource;

/// Turns window events, held keys and held buttons into keyboard and mouse
/// events broadcast to the active objects, once per frame.
class InputManager : public Manager {
public:
    /// The one input manager.
    static InputManager& instance();
    ~InputManager() override;

    /// -1 unless the graphics manager is started.
    int start() override;
    /// Gives the window its key repeat back.
    void stop() override;

    /// The input pass over the graphics manager's window; nothing without one.
    void pollInput();
    /// The same pass over any source.
    void pollInput(InputSource& source);

    /// The engine code of an SFML key or button (UndefinedKey for the rest),
    /// and back.
    ///@{
    static KeyCode toKeyCode(sf::Keyboard::Key key);
    static sf::Keyboard::Key toSfmlKey(KeyCode code);
    ///@}
    /// A window's key event of that type for an engine key, as a source
    /// makes one up.
    static sf::Event keyEvent(sf::Event::EventType type, KeyCode code);
    /// The engine's mouse button for an SFML one.
    static MouseButton toMouseButton(sf::Mouse::Button button);

private:
    InputManager();
};

}  // namespace qv

#endif
