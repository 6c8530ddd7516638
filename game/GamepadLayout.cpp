#include "game/GamepadLayout.h"

#include <algorithm>

#include "game/KeyBindings.h"

namespace {

using qv::GamepadControl;
using qv::KeyCode;
using Axis = sf::Joystick::Axis;

// The help's columns: the control's as wide as the keyboard's lines have it,
// the keys' as wide as Start's.
constexpr std::size_t CONTROL_WIDTH = 17;
constexpr std::size_t KEYS_WIDTH = 19;

// W A S D in that order, so that the help reads as the keyboard's line does.
std::vector<qv::GamepadBinding> walkingWith(Axis across, Axis upDown) {
    return {
        {GamepadControl::axisNegative(upDown), KeyCode::W},
        {GamepadControl::axisNegative(across), KeyCode::A},
        {GamepadControl::axisPositive(upDown), KeyCode::S},
        {GamepadControl::axisPositive(across), KeyCode::D},
    };
}

// The play action each of the pad's keys stands for.
struct PadAction {
    KeyCode key;
    PlayAction action;
};
constexpr PadAction PAD_ACTIONS[] = {
    {KeyCode::W, PlayAction::WalkUp},  {KeyCode::A, PlayAction::WalkLeft}, {KeyCode::S, PlayAction::WalkDown},
    {KeyCode::D, PlayAction::WalkRight}, {KeyCode::Space, PlayAction::Take}, {KeyCode::H, PlayAction::Hide},
    {KeyCode::C, PlayAction::Charge},  {KeyCode::K, PlayAction::SwitchKey}, {KeyCode::Pause, PlayAction::Pause},
    {KeyCode::Q, PlayAction::GiveUp},
};

// The key the pad gives for its own: the same while its action has it, by
// name or by place (a pad's keys sit where their names say), else the
// action's first key.
BoundKey padKey(KeyCode key) {
    const KeyBindings& keys = KeyBindings::inForce();
    for (const PadAction& pad : PAD_ACTIONS) {
        if (pad.key != key) {
            continue;
        }
        const std::vector<BoundKey>& bound = keys.keysOf(pad.action);
        for (const BoundKey& candidate : bound) {
            if (candidate.code == key) {
                return candidate;
            }
        }
        return bound.front();
    }
    return BoundKey{key, false};
}

// A key as the help and the manual write it: "SPACE", "ENTER", "W", or for
// a key bound by place what the player's keyboard shows there.
std::string keyLabel(KeyCode key) { return padKey(key).label(); }

}  // namespace

const std::vector<GamepadRow>& gamepadRows() {
    // Start gives Pause before Enter: on the story the Enter builds the
    // level after the Pause has gone by, so that play does not start paused.
    static const std::vector<GamepadRow> rows = {
        {"left stick", "walk", walkingWith(sf::Joystick::X, sf::Joystick::Y)},
        // SFML on Linux reads the hat as the kernel gives it: up is -100, as on the stick.
        {"D-pad", "walk", walkingWith(sf::Joystick::PovX, sf::Joystick::PovY)},
        {"A button", "pick up a key, unlock a door", {{GamepadControl::button(0), KeyCode::Space}}},
        {"B button", "hide, beside yellow furniture", {{GamepadControl::button(1), KeyCode::H}}},
        {"X button", "charge your phone (hold it)", {{GamepadControl::button(2), KeyCode::C}}},
        {"Y button", "switch keys", {{GamepadControl::button(3), KeyCode::K}}},
        {"Start",
         "in play pause, go on; else start, go on",
         {{GamepadControl::button(7), KeyCode::Pause}, {GamepadControl::button(7), KeyCode::Return}}},
        {"Back", "give up; on the title screen, quit", {{GamepadControl::button(6), KeyCode::Q}}},
    };
    return rows;
}

std::vector<qv::GamepadBinding> gamepadBindings() {
    std::vector<qv::GamepadBinding> bindings;
    for (const GamepadRow& row : gamepadRows()) {
        for (qv::GamepadBinding binding : row.bindings) {
            binding.key = padKey(binding.key).code;
            bindings.push_back(binding);
        }
    }
    return bindings;
}

std::string gamepadKeys(const GamepadRow& row) {
    std::string keys;
    // One control's several keys come one after the other; the stick's four
    // ways are four controls.
    for (std::size_t i = 0; i < row.bindings.size(); ++i) {
        if (i > 0) {
            keys += row.bindings[i].control == row.bindings[i - 1].control ? " then " : " ";
        }
        keys += keyLabel(row.bindings[i].key);
    }
    return keys;
}

std::string gamepadHelpText() {
    std::string text;
    for (const GamepadRow& row : gamepadRows()) {
        std::string keys = gamepadKeys(row);
        std::string line = std::string("  ") + row.control;
        line.resize(2 + CONTROL_WIDTH, ' ');
        keys.resize(std::max(keys.size() + 1, KEYS_WIDTH), ' ');
        text += line + keys + row.purpose + "\n";
    }
    return text;
}
