/*
 * Builds the list of pad controls and the key codes they stand for, which setUpSnake hands to the
 * engine together with the dead zone.
 */
#include "SnakePad.h"

#include <utility>

std::vector<qv::GamepadBinding> snakePadBindings() {
    using qv::GamepadControl;
    using qv::KeyCode;
    std::vector<qv::GamepadBinding> bindings;
    // The first pass binds the stick and the second the D-pad, so both give the same four arrows:
    // X pushed to its negative side is ArrowLeft, and so is PovX.
    for (const auto& [across, upDown] : {std::pair(sf::Joystick::X, sf::Joystick::Y),
                                         std::pair(sf::Joystick::PovX, sf::Joystick::PovY)}) {
        bindings.push_back({GamepadControl::axisNegative(upDown), KeyCode::ArrowUp});
        bindings.push_back({GamepadControl::axisPositive(upDown), KeyCode::ArrowDown});
        bindings.push_back({GamepadControl::axisNegative(across), KeyCode::ArrowLeft});
        bindings.push_back({GamepadControl::axisPositive(across), KeyCode::ArrowRight});
    }
    // Buttons as Linux's xpad driver numbers an Xbox-style pad: 0 A, 6 Back, 7 Start.
    bindings.push_back({GamepadControl::button(0), KeyCode::Return});
    bindings.push_back({GamepadControl::button(7), KeyCode::Return});
    bindings.push_back({GamepadControl::button(6), KeyCode::Q});
    return bindings;
}
