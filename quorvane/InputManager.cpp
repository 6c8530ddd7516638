/*
 * Turns what an input source reports into events broadcast through the manager. A pass first
 * empties the source's event queue, then polls the held keys and last the held buttons. One table,
 * indexed by engine code, serves the key translation in both directions. The graphics manager
 * takes part throughout: it has to be started first, it maps window pixels to picture pixels for
 * clicks and moves, and it is told of size and focus changes.
 */
#include <quorvane/InputManager.h>

#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventMouse.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/WindowInputSource.h>

namespace qv {

namespace {

// SFML key of each engine code, indexed by code (0 to 66).
const sf::Keyboard::Key SFML_KEYS[KEY_CODE_COUNT] = {
    sf::Keyboard::Space,    sf::Keyboard::Enter,    sf::Keyboard::Escape, sf::Keyboard::Tab,
    sf::Keyboard::Left,     sf::Keyboard::Right,    sf::Keyboard::Up,     sf::Keyboard::Down,
    sf::Keyboard::Pause,    sf::Keyboard::Subtract, sf::Keyboard::Add,    sf::Keyboard::Tilde,
    sf::Keyboard::Period,   sf::Keyboard::Comma,    sf::Keyboard::Slash,  sf::Keyboard::LControl,
    sf::Keyboard::RControl, sf::Keyboard::LShift,   sf::Keyboard::RShift,
    sf::Keyboard::F1,       sf::Keyboard::F2,       sf::Keyboard::F3,     sf::Keyboard::F4,
    sf::Keyboard::F5,       sf::Keyboard::F6,       sf::Keyboard::F7,     sf::Keyboard::F8,
    sf::Keyboard::F9,       sf::Keyboard::F10,      sf::Keyboard::F11,    sf::Keyboard::F12,
    sf::Keyboard::A,        sf::Keyboard::B,        sf::Keyboard::C,      sf::Keyboard::D,
    sf::Keyboard::E,        sf::Keyboard::F,        sf::Keyboard::G,      sf::Keyboard::H,
    sf::Keyboard::I,        sf::Keyboard::J,        sf::Keyboard::K,      sf::Keyboard::L,
    sf::Keyboard::M,        sf::Keyboard::N,        sf::Keyboard::O,      sf::Keyboard::P,
    sf::Keyboard::Q,        sf::Keyboard::R,        sf::Keyboard::S,      sf::Keyboard::T,
    sf::Keyboard::U,        sf::Keyboard::V,        sf::Keyboard::W,      sf::Keyboard::X,
    sf::Keyboard::Y,        sf::Keyboard::Z,
    sf::Keyboard::Num1,     sf::Keyboard::Num2,     sf::Keyboard::Num3,   sf::Keyboard::Num4,
    sf::Keyboard::Num5,     sf::Keyboard::Num6,     sf::Keyboard::Num7,   sf::Keyboard::Num8,
    sf::Keyboard::Num9,     sf::Keyboard::Num0,
};

void broadcastKey(InputManager& manager, KeyCode key, KeyboardAction action, KeyCode position) {
    const EventKeyboard event(key, action, position);
    manager.broadcast(event);
}

// Passes x and y on unchanged; a caller that has window pixels goes through broadcastWindowMouse.
void broadcastMouse(InputManager& manager, MouseAction action, MouseButton button, float x, float y) {
    EventMouse event;
    event.setMouseAction(action);
    event.setMouseButton(button);
    event.setMousePosition(Vec2(x, y));
    manager.broadcast(event);
}

// A window pixel's event, told in picture pixels: a resized window shows
// the picture scaled and between bars.
void broadcastWindowMouse(InputManager& manager, MouseAction action, MouseButton button, int x, int y) {
    const sf::Vector2f at = GraphicsManager::instance().windowToPicture(sf::Vector2i(x, y));
    broadcastMouse(manager, action, button, at.x, at.y);
}

}  // namespace

// Built on the first call; every later call returns the same object.
InputManager& InputManager::instance() {
    static InputManager manager;
    return manager;
}

InputManager::InputManager() { setType("InputManager"); }

InputManager::~InputManager() = default;

int InputManager::start() {
    GraphicsManager& graphics = GraphicsManager::instance();
    // Checked before anything is changed, so a refused start leaves the key repeat and the base
    // manager as they were.
    if (!graphics.isStarted()) {
        return -1;
    }
    // One KeyPressed per press; holding is reported by the poll, not by repeats.
    graphics.setKeyRepeatEnabled(false);
    return Manager::start();
}

void InputManager::stop() {
    // Sets the repeat to on; start keeps no earlier setting to go back to.
    GraphicsManager::instance().setKeyRepeatEnabled(true);
    Manager::stop();
}

void InputManager::pollInput() {
    if (GraphicsManager::instance().getWindow() == nullptr) {
        return;
    }
    // Made anew for each pass, so nothing kept in the object itself carries over to the next
    // frame.
    WindowInputSource source;
    pollInput(source);
}

// Events go before the held state, so in the pass where a key goes down its KeyPressed is
// broadcast ahead of its KeyDown.
void InputManager::pollInput(InputSource& source) {
    sf::Event event{};
    while (source.pollEvent(event)) {
        switch (event.type) {
            case sf::Event::KeyPressed:
                // A key outside the table is broadcast too, as UndefinedKey, whereas the poll
                // further down asks only for the 67 keys of the table.
                broadcastKey(*this, toKeyCode(event.key.code), KeyboardAction::KeyPressed, source.positionOf(event));
                break;
            case sf::Event::KeyReleased:
                broadcastKey(*this, toKeyCode(event.key.code), KeyboardAction::KeyReleased, source.positionOf(event));
                break;
            case sf::Event::MouseMoved:
                // The moved event carries no button.
                broadcastWindowMouse(*this, MouseAction::Moved, MouseButton::UndefinedMouseButton, event.mouseMove.x,
                                     event.mouseMove.y);
                break;
            case sf::Event::MouseButtonPressed:
                broadcastWindowMouse(*this, MouseAction::Clicked, toMouseButton(event.mouseButton.button),
                                     event.mouseButton.x, event.mouseButton.y);
                break;
            case sf::Event::Resized:
                // No event is broadcast for a new size; only the view is fitted. Mouse events
                // later in the queue are then converted with the new view.
                GraphicsManager::instance().fitViewToWindow();
                break;
            case sf::Event::LostFocus:
            case sf::Event::GainedFocus: {
                // Both cases share this branch; the flag is true when the focus was gained. The
                // repaint is asked for either way, since the window may have lost its picture.
                const EventFocus focus(event.type == sf::Event::GainedFocus);
                broadcast(focus);
                GraphicsManager::instance().invalidate();
                break;
            }
            case sf::Event::Closed:
                // The rest of the queue and the held keys wait: the game is over.
                GameManager::instance().setGameOver(true);
                return;
            // Other events, such as a button's release or the wheel, are taken off the queue and
            // dropped.
            default:
                break;
        }
    }

    // One KeyDown per key and pass: a key held through three passes gives three of them, but one
    // KeyPressed.
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        if (source.isKeyPressed(SFML_KEYS[code])) {
            broadcastKey(*this, static_cast<KeyCode>(code), KeyboardAction::KeyDown,
                         source.heldPositionOf(SFML_KEYS[code]));
        }
    }

    for (const sf::Mouse::Button button : {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::Middle}) {
        if (source.isButtonPressed(button)) {
            // Unlike clicks and moves, this position is not converted here. The source has to
            // answer in picture pixels for held buttons to agree with clicks.
            const sf::Vector2i position = source.mousePosition();
            broadcastMouse(*this, MouseAction::ButtonDown, toMouseButton(button), static_cast<float>(position.x),
                           static_cast<float>(position.y));
        }
    }
}

// Searches the table for the key; its index is the code. Enter stands at index 1, which is Return.
KeyCode InputManager::toKeyCode(sf::Keyboard::Key key) {
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        if (SFML_KEYS[code] == key) {
            return static_cast<KeyCode>(code);
        }
    }
    return KeyCode::UndefinedKey;
}

sf::Keyboard::Key InputManager::toSfmlKey(KeyCode code) {
    const int index = static_cast<int>(code);
    // UndefinedKey is -1 and would read before the table, so it gives Unknown like every other
    // value out of range.
    if (index < 0 || index >= KEY_CODE_COUNT) {
        return sf::Keyboard::Unknown;
    }
    return SFML_KEYS[index];
}

// Fills in only the key member of the event's union, so type has to be KeyPressed or KeyReleased.
// A code outside the table gives an event with the key Unknown.
sf::Event InputManager::keyEvent(sf::Event::EventType type, KeyCode code) {
    sf::Event event{};
    event.type = type;
    event.key.code = toSfmlKey(code);
    return event;
}

MouseButton InputManager::toMouseButton(sf::Mouse::Button button) {
    switch (button) {
        case sf::Mouse::Left:
            return MouseButton::Left;
        case sf::Mouse::Right:
            return MouseButton::Right;
        case sf::Mouse::Middle:
            return MouseButton::Middle;
        // The side buttons end here: a click on one is still broadcast, with UndefinedMouseButton.
        default:
            return MouseButton::UndefinedMouseButton;
    }
}

}  // namespace qv
