#include <quorvane/KeyboardSnapshot.h>

#include <cctype>

#include <quorvane/InputManager.h>

// Last: Xlib's macros (None, Bool, Status...) would reach the headers above.
#include <X11/XKBlib.h>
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

// The X keycode (evdev, as every Linux X server numbers a PC keyboard) of
// the place of each engine key on a US PC keyboard, indexed by code.
constexpr unsigned char PC_KEYCODES[KEY_CODE_COUNT] = {
    65, 36, 9, 23,                            // Space Return Escape Tab
    113, 114, 111, 116,                       // the arrows: left right up down
    127, 82, 86, 49, 60, 59, 61,              // Pause, keypad - and +, ` . , /
    37, 105, 50, 62,                          // Control and Shift, left and right
    67, 68, 69, 70, 71, 72, 73, 74, 75, 76,   // F1 to F10
    95, 96,                                   // F11 F12
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44,   // A B C D E F G H I J
    45, 46, 58, 57, 32, 33, 24, 27, 39, 28,   // K L M N O P Q R S T
    30, 55, 25, 53, 29, 52,                   // U V W X Y Z
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19,   // 1 to 9, 0
};

KeyCode positionAtKeycode(unsigned int keycode) {
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        if (PC_KEYCODES[code] == keycode) {
            return static_cast<KeyCode>(code);
        }
    }
    return KeyCode::UndefinedKey;
}

// A connection of our own, shared by every snapshot: SFML's is not ours to
// read from. Opened at the first read, closed at exit.
class Connection {
public:
    Connection() : display(XOpenDisplay(nullptr)) {
        int opcode = 0;
        int error = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        if (display != nullptr && XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor)) {
            // A new layout (setxkbmap) and a switch of group come as XKB
            // events; the core MappingNotify may not come to an XKB client.
            XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                            XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
            XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
        } else {
            xkbEvent = -1;
        }
        convert();
    }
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
    const std::string& labelOf(KeyCode position) const {
        static const std::string none;
        const int index = static_cast<int>(position);
        return index >= 0 && index < KEY_CODE_COUNT ? labels[index] : none;
    }

    // The server tells every client of a change of the keyboard mapping, a
    // client that selects no events too (MappingNotify). Such an event comes
    // in before the reply of a read that follows the change, so converting
    // again when one is queued keeps the keycodes as current as the keymap
    // just read, with no timer to poll the mapping. Whatever else is queued
    // is dropped.
    void takeEvents(int mode = QueuedAlready) {
        if (display == nullptr) {
            return;
        }
        bool remapped = false;
        while (XEventsQueued(display, mode) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                remapped = true;
            } else if (event.type == xkbEvent) {
                const auto& xkb = reinterpret_cast<const XkbAnyEvent&>(event);
                if (xkb.xkb_type == XkbMapNotify) {
                    XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&event));
                }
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
        std::array<bool, 256> claimed{};
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const KeySym keysym = keysymOf(static_cast<sf::Keyboard::Key>(key));
            keycodes[key] = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
            claimed[keycodes[key]] = true;
            borrowed[key] = false;
        }
        // A layout whose keys give nothing SFML can name (Russian alone,
        // Cyrillic on every letter) would leave those keys dead: a key the
        // layout lacks is read where a US keyboard has it, when that place
        // gives no key the engine knows.
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const KeyCode code = InputManager::toKeyCode(static_cast<sf::Keyboard::Key>(key));
            const unsigned int place = code == KeyCode::UndefinedKey ? 0 : PC_KEYCODES[static_cast<int>(code)];
            if (keycodes[key] == 0 && place != 0 && !claimed[place]) {
                keycodes[key] = static_cast<unsigned char>(place);
                borrowed[key] = true;
            }
        }
        relabel();
    }

    // What each place shows, unshifted, in the group in force.
    void relabel() {
        labels.fill(std::string());
        if (xkbEvent < 0) {
            return;
        }
        XkbStateRec state{};
        XkbDescPtr keyboard = XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
        if (keyboard == nullptr || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
            if (keyboard != nullptr) {
                XkbFreeKeyboard(keyboard, 0, True);
            }
            return;
        }
        for (int code = 0; code < KEY_CODE_COUNT; ++code) {
            const unsigned int keycode = PC_KEYCODES[code];
            if (keycode < keyboard->min_key_code || keycode > keyboard->max_key_code ||
                XkbKeyNumGroups(keyboard, keycode) == 0) {
                continue;
            }
            // A key with fewer groups than the one in force shows its first.
            const int group = state.group < XkbKeyNumGroups(keyboard, keycode) ? state.group : 0;
            const KeySym keysym = XkbKeySymEntry(keyboard, keycode, 0, group);
            if (keysym > 0x20 && keysym < 0x7f) {
                labels[code] = std::string(1, static_cast<char>(std::toupper(static_cast<int>(keysym))));
            }
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }

  public:
    // Keys read at a US keyboard's place, as above.
    std::array<bool, sf::Keyboard::KeyCount> borrowed{};

  private:
    Display* display;
    int xkbEvent = -1;
    std::array<std::string, KEY_CODE_COUNT> labels;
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

KeyCode KeyboardSnapshot::positionOf(sf::Keyboard::Key key) {
    Connection& x = connection();
    if (x.get() == nullptr) {
        return InputManager::toKeyCode(key);
    }
    return positionAtKeycode(x.keycodeOf(key));
}

std::string KeyboardSnapshot::labelAt(KeyCode position) {
    Connection& x = connection();
    // Not only at the reads: the layout can change while the window is out of focus.
    x.takeEvents(QueuedAfterReading);
    return x.labelOf(position);
}

sf::Keyboard::Key KeyboardSnapshot::unnamedKey(bool pressed) {
    // The keys of this kind held, as far as their events told.
    static std::array<bool, sf::Keyboard::KeyCount> down{};
    Connection& x = connection();
    if (x.get() == nullptr) {
        return sf::Keyboard::Unknown;
    }
    std::array<char, 32> now{};
    XQueryKeymap(x.get(), now.data());
    for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
        const unsigned int keycode = x.keycodeOf(static_cast<sf::Keyboard::Key>(key));
        const bool held = (now[keycode / 8] & (1 << (keycode % 8))) != 0;
        if (x.borrowed[key] && held == pressed && down[key] != pressed) {
            down[key] = pressed;
            return static_cast<sf::Keyboard::Key>(key);
        }
    }
    return sf::Keyboard::Unknown;
}

unsigned int KeyboardSnapshot::keycodeAt(KeyCode position) {
    const int index = static_cast<int>(position);
    return index >= 0 && index < KEY_CODE_COUNT ? PC_KEYCODES[index] : 0;
}

}  // namespace qv
