/*
 * Turns joystick events into key events through the binding table. take() routes buttons and axis
 * moves to press() and release(), which keep down, the map of bound controls held on each pad.
 * announce() and the held-key queries read that map through givenByPads(), so the order in which
 * entries change and keys are announced decides which events come out.
 */
#include <quorvane/GamepadInput.h>

#include <algorithm>

#include <quorvane/InputManager.h>

namespace qv {

GamepadControl GamepadControl::button(unsigned int number) { return {Kind::Button, number}; }

GamepadControl GamepadControl::axisNegative(sf::Joystick::Axis axis) {
    return {Kind::AxisNegative, static_cast<unsigned int>(axis)};
}

GamepadControl GamepadControl::axisPositive(sf::Joystick::Axis axis) {
    return {Kind::AxisPositive, static_cast<unsigned int>(axis)};
}

GamepadInput::GamepadInput(InputSource& source, std::vector<GamepadBinding> table, float zone)
    : FilteringInputSource(source), bindings(std::move(table)), deadZone(zone) {}

// A control still held is forgotten here: letting go of a button then gives nothing, while an axis
// still pushed counts as a new press at its next move.
void GamepadInput::setBindings(std::vector<GamepadBinding> table, float zone) {
    bindings = std::move(table);
    deadZone = zone;
    down.clear();
}

bool GamepadInput::isKeyPressed(sf::Keyboard::Key key) {
    if (inner.isKeyPressed(key)) {
        return true;
    }
    const KeyCode code = InputManager::toKeyCode(key);
    return code != KeyCode::UndefinedKey && givenByPads(code);
}

// Asks the pads before the inner source, so a key held by both reads at the pad's place.
KeyCode GamepadInput::heldPositionOf(sf::Keyboard::Key key) {
    const KeyCode code = InputManager::toKeyCode(key);
    if (code != KeyCode::UndefinedKey && givenByPads(code)) {
        return code;
    }
    return inner.heldPositionOf(key);
}

bool GamepadInput::take(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::JoystickButtonPressed:
            press(event.joystickButton.joystickId, GamepadControl::button(event.joystickButton.button));
            return true;
        case sf::Event::JoystickButtonReleased:
            release(event.joystickButton.joystickId, GamepadControl::button(event.joystickButton.button));
            return true;
        case sf::Event::JoystickMoved:
            moveAxis(event.joystickMove.joystickId, event.joystickMove.axis, event.joystickMove.position);
            return true;
        case sf::Event::JoystickConnected:
        case sf::Event::JoystickDisconnected:
            // Either way the pad holds nothing now: a pull lets go of all it
            // held, and a number plugged in again starts afresh.
            dropPad(event.joystickConnect.joystickId);
            return true;
        case sf::Event::LostFocus:
            loseFocus();
            // Queued behind the key releases loseFocus() has just given; returning false instead
            // would hand out the loss ahead of them.
            give(event);
            return true;
        case sf::Event::GainedFocus:
            // Entries marked false in down stay so: a control held across the loss gives its keys
            // again only after a release and a new press.
            focused = true;
            return false;
        default:
            return false;
    }
}

// With a dead zone of 50, a move from -80 to 70 releases the negative half, then presses the
// positive one. A position of exactly 50 or -50 presses nothing and releases both halves.
void GamepadInput::moveAxis(unsigned int pad, sf::Joystick::Axis axis, float position) {
    const GamepadControl negative = GamepadControl::axisNegative(axis);
    const GamepadControl positive = GamepadControl::axisPositive(axis);
    // A stick flicked across goes up one way before it goes down the other.
    if (position >= -deadZone) {
        release(pad, negative);
    }
    if (position <= deadZone) {
        release(pad, positive);
    }
    if (position < -deadZone) {
        press(pad, negative);
    }
    if (position > deadZone) {
        press(pad, positive);
    }
}

void GamepadInput::press(unsigned int pad, const GamepadControl& control) {
    const PadControl held(pad, control);
    // An axis keeps sending moves while it is pushed; finding its entry in down makes only the
    // first of them a press.
    if (!isBound(control) || down.count(held) != 0) {
        return;
    }
    if (focused) {
        // Must run before the entry is added, or givenByPads() would find this very control and no
        // key would be announced.
        announce(control, sf::Event::KeyPressed);
    }
    down[held] = focused;
}

void GamepadInput::release(unsigned int pad, const GamepadControl& control) {
    const auto held = down.find(PadControl(pad, control));
    if (held == down.end()) {
        return;
    }
    const bool giving = held->second;
    // Erased before announcing, so that givenByPads() sees only the other controls; the flag was
    // copied first because erasing invalidates the iterator.
    down.erase(held);
    if (giving) {
        announce(control, sf::Event::KeyReleased);
    }
}

void GamepadInput::dropPad(unsigned int pad) {
    // The controls are collected first because release() erases from down, which must not happen
    // while the loop walks it.
    std::vector<GamepadControl> held;
    for (const auto& entry : down) {
        if (entry.first.first == pad) {
            held.push_back(entry.first.second);
        }
    }
    for (const GamepadControl& control : held) {
        release(pad, control);
    }
}

void GamepadInput::loseFocus() {
    focused = false;
    // Gathered while the entries still count as giving, since givenByPads() skips those marked
    // false below. The search keeps a key given by several controls to one release.
    std::vector<KeyCode> given;
    for (const GamepadBinding& binding : bindings) {
        if (givenByPads(binding.key) && std::find(given.begin(), given.end(), binding.key) == given.end()) {
            given.push_back(binding.key);
        }
    }
    for (auto& entry : down) {
        entry.second = false;
    }
    for (const KeyCode key : given) {
        give(InputManager::keyEvent(sf::Event::KeyReleased, key));
    }
}

bool GamepadInput::isBound(const GamepadControl& control) const {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&control](const GamepadBinding& binding) { return binding.control == control; });
}

bool GamepadInput::givenByPads(KeyCode key) const {
    for (const auto& entry : down) {
        if (!entry.second) {
            continue;
        }
        for (const GamepadBinding& binding : bindings) {
            if (binding.key == key && binding.control == entry.first.second) {
                return true;
            }
        }
    }
    return false;
}

// For a key bound to buttons 0 and 1, pressing 0 gives KeyPressed and pressing 1 nothing; letting
// go of 0 gives nothing while 1 is held, and letting go of 1 gives KeyReleased. The told list
// keeps a key listed twice for one control to one event.
void GamepadInput::announce(const GamepadControl& control, sf::Event::EventType type) {
    std::vector<KeyCode> told;
    for (const GamepadBinding& binding : bindings) {
        if (!(binding.control == control) || givenByPads(binding.key) ||
            std::find(told.begin(), told.end(), binding.key) != told.end()) {
            continue;
        }
        told.push_back(binding.key);
        give(InputManager::keyEvent(type, binding.key));
    }
}

}  // namespace qv
