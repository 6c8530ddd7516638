#ifndef QV_INPUT_CODES_H
#define QV_INPUT_CODES_H

#include <string>

namespace qv {

/// The engine's own key numbering, carried by keyboard events.
enum class KeyCode : int {
    UndefinedKey = -1,
    Space = 0, Return, Escape, Tab,
    ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
    Pause, Minus, Plus, Tilde, Period, Comma, Slash,
    ControlLeft, ControlRight, ShiftLeft, ShiftRight,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
};

inline constexpr int KEY_CODE_COUNT = 67;  ///< codes 0 to 66

/// The code's name as written above ("Return", "F11", "Num0", "UndefinedKey"),
/// or null for a value outside the enumeration; and back.
///@{
const char* keyName(KeyCode code);
bool keyFromName(const std::string& name, KeyCode& code);
///@}

/// What a key did: went down, came up, or is held this frame.
enum class KeyboardAction : int {
    UndefinedKeyboardAction = -1,
    KeyPressed = 0,
    KeyReleased = 1,
    KeyDown = 2,
};

/// What the mouse did: a click, a button held this frame, or a move.
enum class MouseAction : int {
    UndefinedMouseAction = -1,
    Clicked = 0,
    ButtonDown = 1,
    Moved = 2,
};

/// The mouse buttons the engine tells apart.
enum class MouseButton : int {
    UndefinedMouseButton = -1,
    Left = 0,
    Right = 1,
    Middle = 2,
};

}  // namespace qv

#endif
