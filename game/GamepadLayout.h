#ifndef TOLVAK_GAMEPAD_LAYOUT_H
#define TOLVAK_GAMEPAD_LAYOUT_H

#include <string>
#include <vector>

#include <quorvane/GamepadInput.h>

// One control of the pad as the player knows it, and the keys it plays.
// Buttons are named and numbered as Linux's xpad driver gives an Xbox-style
// pad to SFML: 0 A, 1 B, 2 X, 3 Y, 6 Back, 7 Start.
struct GamepadRow {
    const char* control;  // "left stick", "A button"
    const char* purpose;  // what its keys do, for the help
    std::vector<qv::GamepadBinding> bindings;
};

// A stick counts as pushed past half way.
inline constexpr float GAMEPAD_DEAD_ZONE = 50.0f;

// The game's pad, the one table: the stick and the D-pad walk, the face
// buttons act, Start pauses in play and starts or goes on elsewhere, Back
// gives up.
const std::vector<GamepadRow>& gamepadRows();
// Every row's bindings, in order: what qv::GamepadInput takes. A key whose
// action the settings bound elsewhere becomes that action's first key.
std::vector<qv::GamepadBinding> gamepadBindings();
// The row's keys as the help and the manual write them: "W A S D",
// "PAUSE then ENTER".
std::string gamepadKeys(const GamepadRow& row);
// One line per row, as the help's keys are listed:
// "  A button         SPACE              pick up a key, unlock a door".
std::string gamepadHelpText();

#endif
