#include "game/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <quorvane/EventKeyboard.h>
#include <quorvane/InputManager.h>
#include <quorvane/KeyboardSnapshot.h>

namespace {

using qv::KeyCode;

constexpr const char* POSITION_PREFIX = "pos:";

constexpr PlayAction WALKING[] = {PlayAction::WalkUp, PlayAction::WalkLeft, PlayAction::WalkDown,
                                  PlayAction::WalkRight};

constexpr const char* ACTION_NAMES[PLAY_ACTION_COUNT] = {
    "walk-up", "walk-left", "walk-down", "walk-right", "take", "switch-key", "hide",
    "charge",  "pause",     "give-up",   "mute",       "fullscreen", "screenshot",
};

// The arrows as a player writes them, beside the engine's names.
struct Alias {
    const char* name;
    KeyCode code;
};
constexpr Alias ALIASES[] = {
    {"Up", KeyCode::ArrowUp}, {"Down", KeyCode::ArrowDown}, {"Left", KeyCode::ArrowLeft},
    {"Right", KeyCode::ArrowRight}, {"Enter", KeyCode::Return}, {"Esc", KeyCode::Escape},
};

// How the help and the screens name a key with no letter of its own.
std::string nameShown(KeyCode code) {
    switch (code) {
        case KeyCode::Space: return "SPACE";
        case KeyCode::Return: return "ENTER";
        case KeyCode::Escape: return "ESC";
        case KeyCode::ArrowUp: return "UP";
        case KeyCode::ArrowDown: return "DOWN";
        case KeyCode::ArrowLeft: return "LEFT";
        case KeyCode::ArrowRight: return "RIGHT";
        default: break;
    }
    if (code >= KeyCode::Num1 && code <= KeyCode::Num0) {
        return std::string(1, code == KeyCode::Num0 ? '0' : static_cast<char>('1' + static_cast<int>(code) -
                                                                                  static_cast<int>(KeyCode::Num1)));
    }
    const char* name = qv::keyName(code);
    std::string shown = name != nullptr ? name : "?";
    for (char& c : shown) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return shown;
}

KeyBindings& current() {
    static KeyBindings bindings = KeyBindings::defaults();
    return bindings;
}

}  // namespace

bool BoundKey::matches(const qv::EventKeyboard& event) const {
    return code != KeyCode::UndefinedKey && (byPosition ? event.getKeyPosition() : event.getKey()) == code;
}

std::string BoundKey::name() const {
    const char* known = qv::keyName(code);
    return (byPosition ? POSITION_PREFIX : "") + std::string(known != nullptr ? known : "UndefinedKey");
}

std::string BoundKey::label() const {
    if (byPosition) {
        const std::string shown = qv::KeyboardSnapshot::labelAt(code);
        // A layout whose key shows nothing the game can draw: the US name.
        if (!shown.empty()) {
            return shown;
        }
    }
    return nameShown(code);
}

KeyBindings KeyBindings::defaults() {
    const auto place = [](KeyCode code) { return BoundKey{code, true}; };
    const auto named = [](KeyCode code) { return BoundKey{code, false}; };
    KeyBindings bindings;
    bindings.keys = {{
        {place(KeyCode::W), named(KeyCode::ArrowUp)},
        {place(KeyCode::A), named(KeyCode::ArrowLeft)},
        {place(KeyCode::S), named(KeyCode::ArrowDown)},
        {place(KeyCode::D), named(KeyCode::ArrowRight)},
        {named(KeyCode::Space)},
        {named(KeyCode::K)},
        {named(KeyCode::H)},
        {named(KeyCode::C)},
        {named(KeyCode::P), named(KeyCode::Escape), named(KeyCode::Pause)},
        {named(KeyCode::Q)},
        {named(KeyCode::M)},
        {named(KeyCode::F11)},
        {named(KeyCode::F12)},
    }};
    return bindings;
}

const KeyBindings& KeyBindings::inForce() { return current(); }

void KeyBindings::setInForce(const KeyBindings& bindings) { current() = bindings; }

const std::vector<BoundKey>& KeyBindings::keysOf(PlayAction action) const {
    return keys[static_cast<std::size_t>(action)];
}

bool KeyBindings::bind(PlayAction action, std::vector<BoundKey> bound) {
    if (bound.empty()) {
        return false;
    }
    keys[static_cast<std::size_t>(action)] = std::move(bound);
    return true;
}

bool KeyBindings::bound(PlayAction action, const qv::EventKeyboard& event) const {
    const std::vector<BoundKey>& list = keysOf(action);
    return std::any_of(list.begin(), list.end(), [&event](const BoundKey& key) { return key.matches(event); });
}

bool KeyBindings::walks(const qv::EventKeyboard& event) const {
    return std::any_of(std::begin(WALKING), std::end(WALKING),
                       [this, &event](PlayAction walk) { return bound(walk, event); });
}

bool KeyBindings::walksInPlay(const BoundKey& key) const {
    const KeyCode place =
        key.byPosition ? key.code : qv::KeyboardSnapshot::positionOf(qv::InputManager::toSfmlKey(key.code));
    return walks(qv::EventKeyboard(key.code, qv::KeyboardAction::KeyPressed, place));
}

bool KeyBindings::means(PlayAction action, const qv::EventKeyboard& event) const {
    const bool walking = std::find(std::begin(WALKING), std::end(WALKING), action) != std::end(WALKING);
    return bound(action, event) && (walking || !walks(event));
}

std::string KeyBindings::labels(PlayAction action, const std::string& between) const {
    std::string text;
    for (const BoundKey& key : keysOf(action)) {
        text += (text.empty() ? "" : between) + key.label();
    }
    return text;
}

std::string KeyBindings::walkingLabels(const std::string& between) const {
    std::string text;
    for (const PlayAction walk : WALKING) {
        text += (text.empty() ? "" : between) + keysOf(walk).front().label();
    }
    return text;
}

bool KeyBindings::walksAsOnAUsKeyboard() const { return walkingLabels(" ") == "W A S D"; }

const char* KeyBindings::actionName(PlayAction action) { return ACTION_NAMES[static_cast<int>(action)]; }

bool KeyBindings::keyFromName(const std::string& name, BoundKey& key) {
    const bool byPosition = name.rfind(POSITION_PREFIX, 0) == 0;
    const std::string rest = byPosition ? name.substr(std::char_traits<char>::length(POSITION_PREFIX)) : name;
    KeyCode code = KeyCode::UndefinedKey;
    bool known = qv::keyFromName(rest, code) && code != KeyCode::UndefinedKey;
    for (const Alias& alias : ALIASES) {
        if (!known && rest == alias.name) {
            code = alias.code;
            known = true;
        }
    }
    if (!known) {
        return false;
    }
    key = BoundKey{code, byPosition};
    return true;
}
