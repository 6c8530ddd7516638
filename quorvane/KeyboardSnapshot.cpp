#include <quorvane/KeyboardSnapshot.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace qv {

namespace {

// The key each SFML key stands for on an X keyboard. The switch has no
// default, so that the compiler names a key added to the enum and not here.
KeySym keysymOf(sf::Keyboard::Key key) {
    using K = sf::Keyboard;
    switch (key) {
        case K::A: return XK_a;
        case K::B: return XK_b;
        case K::C: return XK_c;
        case K::D: return XK_d;
        case K::E: return XK_e;
        case K::F: return XK_f;
        case K::G: return XK_g;
        case K::H: return XK_h;
        case K::I: return XK_i;
        case K::J: return XK_j;
        case K::K: return XK_k;
        case K::L: return XK_l;
        case K::M: return XK_m;
        case K::N: return XK_n;
        case K::O: return XK_o;
        case K::P: return XK_p;
        case K::Q: return XK_q;
        case K::R: return XK_r;
        case K::S: return XK_s;
        case K::T: return XK_t;
        case K::U: return XK_u;
        case K::V: return XK_v;
        case K::W: return XK_w;
        case K::X: return XK_x;
        case K::Y: return XK_y;
        case K::Z: return XK_z;
        case K::Num0: return XK_0;
        case K::Num1: return XK_1;
        case K::Num2: return XK_2;
        case K::Num3: return XK_3;
        case K::Num4: return XK_4;
        case K::Num5: return XK_5;
        case K::Num6: return XK_6;
        case K::Num7: return XK_7;
        case K::Num8: return XK_8;
        case K::Num9: return XK_9;
        case K::Escape: return XK_Escape;
        case K::LControl: return XK_Control_L;
        case K::LShift: return XK_Shift_L;
        case K::LAlt: return XK_Alt_L;
        case K::LSystem: return XK_Super_L;
        case K::RControl: return XK_Control_R;
        case K::RShift: return XK_Shift_R;
        case K::RAlt: return XK_Alt_R;
        case K::RSystem: return XK_Super_R;
        case K::Menu: return XK_Menu;
        case K::LBracket: return XK_bracketleft;
        case K::RBracket: return XK_bracketright;
        case K::Semicolon: return XK_semicolon;
        case K::Comma: return XK_comma;
        case K::Period: return XK_period;
        case K::Quote: return XK_apostrophe;
        case K::Slash: return XK_slash;
        case K::Backslash: return XK_backslash;
        case K::Tilde: return XK_grave;
        case K::Equal: return XK_equal;
        case K::Hyphen: return XK_minus;
        case K::Space: return XK_space;
        case K::Enter: return XK_Return;
        case K::Backspace: return XK_BackSpace;
        case K::Tab: return XK_Tab;
        case K::PageUp: return XK_Prior;
        case K::PageDown: return XK_Next;
        case K::End: return XK_End;
        case K::Home: return XK_Home;
        case K::Insert: return XK_Insert;
        case K::Delete: return XK_Delete;
        case K::Add: return XK_KP_Add;
        case K::Subtract: return XK_KP_Subtract;
        case K::Multiply: return XK_KP_Multiply;
        case K::Divide: return XK_KP_Divide;
        case K::Left: return XK_Left;
        case K::Right: return XK_Right;
        case K::Up: return XK_Up;
        case K::Down: return XK_Down;
        case K::Numpad0: return XK_KP_0;
        case K::Numpad1: return XK_KP_1;
        case K::Numpad2: return XK_KP_2;
        case K::Numpad3: return XK_KP_3;
        case K::Numpad4: return XK_KP_4;
        case K::Numpad5: return XK_KP_5;
        case K::Numpad6: return XK_KP_6;
        case K::Numpad7: return XK_KP_7;
        case K::Numpad8: return XK_KP_8;
        case K::Numpad9: return XK_KP_9;
        case K::F1: return XK_F1;
        case K::F2: return XK_F2;
        case K::F3: return XK_F3;
        case K::F4: return XK_F4;
        case K::F5: return XK_F5;
        case K::F6: return XK_F6;
        case K::F7: return XK_F7;
        case K::F8: return XK_F8;
        case K::F9: return XK_F9;
        case K::F10: return XK_F10;
        case K::F11: return XK_F11;
        case K::F12: return XK_F12;
        case K::F13: return XK_F13;
        case K::F14: return XK_F14;
        case K::F15: return XK_F15;
        case K::Pause: return XK_Pause;
        case K::Unknown:
        case K::KeyCount:
            break;
    }
    return NoSymbol;
}

// A connection of our own, shared by every snapshot: SFML's is not ours to
// read from. Opened at the first read, closed at exit.
class Connection {
public:
    Connection() : display(XOpenDisplay(nullptr)) { convert(); }
    ~Connection() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return display; }
    unsigned int keycodeOf(sf::Keyboard::Key key) const {
        return key >= 0 && key < sf::Keyboard::KeyCount ? keycodes[key] : 0;
    }

    // The server tells every client of a change of the keyboard mapping, a
    // client that selects no events too (MappingNotify). Such an event comes
    // in before the reply of a read that follows the change, so converting
    // again when one is queued keeps the keycodes as current as the keymap
    // just read, with no timer to poll the mapping. Whatever else is queued
    // is dropped.
    void takeEvents() {
        bool remapped = false;
        while (XEventsQueued(display, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                remapped = true;
            }
        }
        if (remapped) {
            convert();
        }
    }

private:
    void convert() {
        if (display == nullptr) {
            return;
        }
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const KeySym keysym = keysymOf(static_cast<sf::Keyboard::Key>(key));
            keycodes[key] = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        }
    }

    Display* display;
    // 0 for a key the keyboard does not have.
    std::array<unsigned char, sf::Keyboard::KeyCount> keycodes{};
};

Connection& connection() {
    static Connection shared;
    return shared;
}

}  // namespace

bool KeyboardSnapshot::read() {
    Connection& x = connection();
    Display* display = x.get();
    if (display == nullptr) {
        taken = false;
        return false;
    }
    XQueryKeymap(display, keys.data());
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    // The root coordinates and the buttons hold even with the pointer on
    // another screen.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointer.x, &pointer.y, &windowX, &windowY,
                  &buttons);
    x.takeEvents();
    taken = true;
    return true;
}

bool KeyboardSnapshot::isKeyPressed(sf::Keyboard::Key key) const {
    if (!taken) {
        return sf::Keyboard::isKeyPressed(key);
    }
    const unsigned int keycode = connection().keycodeOf(key);
    return keycode != 0 && (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}

bool KeyboardSnapshot::isButtonPressed(sf::Mouse::Button button) const {
    if (!taken) {
        return sf::Mouse::isButtonPressed(button);
    }
    switch (button) {
        case sf::Mouse::Left:
            return (buttons & Button1Mask) != 0;
        case sf::Mouse::Middle:
            return (buttons & Button2Mask) != 0;
        case sf::Mouse::Right:
            return (buttons & Button3Mask) != 0;
        default:
            // The core protocol keeps no state for the side buttons.
            return false;
    }
}

sf::Vector2i KeyboardSnapshot::mousePosition() const { return taken ? pointer : sf::Mouse::getPosition(); }

}  // namespace qv
