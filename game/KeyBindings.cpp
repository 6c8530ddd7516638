/*
 * Keeps a list of keys for each play action, answers whether a keyboard event belongs to an
 * action, and turns the lists into settings lines and screen labels. Settings text comes in
 * through load() and read(), which split a value into names, make a BoundKey of each and check
 * them before bind() stores the list. An event is tested by means(), which asks bound() for the
 * action and then walks() to settle a clash with walking. One shared set, the defaults until
 * setInForce() replaces it, is what inForce() hands out.
 */
#include "game/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <quorvane/DesktopControls.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/InputManager.h>
#include <quorvane/KeyboardSnapshot.h>
#include <quorvane/SettingsFile.h>

namespace {

using qv::KeyCode;

constexpr const char* POSITION_PREFIX = "pos:";

// The order shows: walkingLabels() joins the labels in it, and walksAsOnAUsKeyboard() compares the
// result with "W A S D".
constexpr PlayAction WALKING[] = {PlayAction::WalkUp, PlayAction::WalkLeft, PlayAction::WalkDown,
                                  PlayAction::WalkRight};

// Indexed by the value of PlayAction, and read() casts an index found here back to the enum, so
// both must keep the same order.
constexpr const char* ACTION_NAMES[PLAY_ACTION_COUNT] = {
    "walk-up", "walk-left", "walk-down", "walk-right", "take", "switch-key", "hide",
    "charge",  "pause",     "give-up",   "mute",       "fullscreen", "screenshot",
};

// The arrows as a player writes them, beside the engine's names.
struct Alias {
    const char* name;
    KeyCode code;
};
// Tried only after the engine's own names fail. The alias itself is not kept, so "Up" is written
// back under the engine's name for the arrow.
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
    // Relies on the digits' codes running from Num1 up to Num0, with zero last. Num3 gives '1' + 2
    // = '3'; zero needs its own case, as '1' + 9 would be ':'.
    if (code >= KeyCode::Num1 && code <= KeyCode::Num0) {
        return std::string(1, code == KeyCode::Num0 ? '0' : static_cast<char>('1' + static_cast<int>(code) -
                                                                                  static_cast<int>(KeyCode::Num1)));
    }
    const char* name = qv::keyName(code);
    std::string shown = name != nullptr ? name : "?";
    for (char& c : shown) {
        // toupper() is undefined for a negative char, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return shown;
}

// The desktop's own switches read letters only: the engine takes them out
// before any key's place is looked at.
bool isDesktopSwitch(PlayAction action) {
    return action == PlayAction::Mute || action == PlayAction::Fullscreen || action == PlayAction::Screenshot;
}

// "pos:W, Up" -> "pos:W", "Up".
std::vector<std::string> namesIn(const std::string& value) {
    std::vector<std::string> names;
    std::string name;
    // The added comma ends the last name, which would otherwise be lost. Empty names are skipped,
    // so ", " separates once and a blank value gives an empty list.
    for (const char c : value + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!name.empty()) {
                names.push_back(name);
            }
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

KeyBindings& current() {
    // Built on the first call and shared from then on. A reference from inForce() stays valid over
    // setInForce() but then shows the new keys; references to single keys in a list may not
    // survive it.
    static KeyBindings bindings = KeyBindings::defaults();
    return bindings;
}

}  // namespace

bool BoundKey::matches(const qv::EventKeyboard& event) const {
    // An unset key matches nothing, not even an event whose own key or place is UndefinedKey.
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
    // One row per action, in PlayAction's order. No row may be empty, and the first key of a row
    // is the one that walkingLabels() shows.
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
    // Keeps each list filled by defaults() from becoming empty: walkingLabels() and the pause box
    // call front() on lists without a check.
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
    // Builds the event that pressing this key would send, so that walks() can judge it. For Q by
    // name on French AZERTY the place is A, which matches pos:A of walk-left.
    const KeyCode place =
        key.byPosition ? key.code : qv::KeyboardSnapshot::positionOf(qv::InputManager::toSfmlKey(key.code));
    return walks(qv::EventKeyboard(key.code, qv::KeyboardAction::KeyPressed, place));
}

bool KeyBindings::means(PlayAction action, const qv::EventKeyboard& event) const {
    const bool walking = std::find(std::begin(WALKING), std::end(WALKING), action) != std::end(WALKING);
    // On that AZERTY Q, give-up is bound but the key walks too, so the answer is false; walk-left
    // gets true. Escape walks nowhere by default, so it means pause.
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

// Compares what the keyboard shows, not the bindings: AZERTY gives "Z Q S D" and so false, as does
// any walking action whose first key is an arrow.
bool KeyBindings::walksAsOnAUsKeyboard() const { return walkingLabels(" ") == "W A S D"; }

KeyBindings KeyBindings::read(const qv::SettingsFile& file, std::vector<std::string>& problems) {
    // The settings file refuses a key given twice in a section: each action comes once.
    KeyBindings bindings = defaults();
    for (const qv::SettingsFile::Setting& setting : file.settingsIn(SECTION)) {
        const auto refuse = [&](const std::string& why) {
            problems.push_back("Settings: " + file.describe(setting.line, why));
        };
        int index = 0;
        while (index < PLAY_ACTION_COUNT && setting.key != ACTION_NAMES[index]) {
            ++index;
        }
        if (index == PLAY_ACTION_COUNT) {
            refuse("no action is called \"" + setting.key + "\"; the keys stay as they were");
            continue;
        }
        const auto action = static_cast<PlayAction>(index);
        const std::string keeps = std::string("; ") + ACTION_NAMES[index] + " keeps its keys";
        std::vector<BoundKey> keys;
        std::string why;
        // The first bad name stops the line, so it yields one problem at most. A key repeated
        // within the line is kept once: "Up, ArrowUp" binds a single key.
        for (const std::string& name : namesIn(setting.value)) {
            BoundKey key;
            if (!keyFromName(name, key)) {
                why = "no key is called \"" + name + "\"";
            } else if (key.byPosition && isDesktopSwitch(action)) {
                why = "\"" + name + "\": " + setting.key + " takes keys by name, not by place";
            } else if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(key);
            }
            if (!why.empty()) {
                break;
            }
        }
        if (why.empty() && keys.empty()) {
            why = setting.key + " has no key";
        }
        // Runs only if the names were good, and skips the action itself, which may list its
        // present keys again. Equality includes byPosition, so W and pos:W are different keys
        // here.
        for (int other = 0; other < PLAY_ACTION_COUNT && why.empty(); ++other) {
            const std::vector<BoundKey>& taken = bindings.keys[static_cast<std::size_t>(other)];
            for (const BoundKey& key : keys) {
                if (other != index && std::find(taken.begin(), taken.end(), key) != taken.end()) {
                    why = key.name() + " is " + ACTION_NAMES[other] + "'s already";
                    break;
                }
            }
        }
        if (!why.empty()) {
            refuse(why + keeps);
            continue;
        }
        // Reached only with at least one key, so bind() cannot refuse. Storing the list as a
        // whole, after every check, is what leaves a refused action untouched.
        bindings.bind(action, keys);
    }
    return bindings;
}

KeyBindings KeyBindings::load(const std::string& path, std::vector<std::string>& problems) {
    qv::SettingsFile file(path);
    std::string ignored;
    // An empty path never reaches the file. A failed read adds nothing to problems; its message
    // ends in ignored.
    if (path.empty() || file.read(ignored) != qv::SettingsFile::Reading::Read) {
        return defaults();
    }
    return read(file, problems);
}

void KeyBindings::applyTo(qv::DesktopControls& desktop) const {
    const auto letters = [this](PlayAction action) {
        std::vector<sf::Keyboard::Key> keys;
        for (const BoundKey& key : keysOf(action)) {
            // Only the code is passed on and byPosition is dropped, which is why read() refuses
            // places for these three actions.
            keys.push_back(qv::InputManager::toSfmlKey(key.code));
        }
        return keys;
    };
    // bindKeys() takes fullscreen, screenshot, mute, which is not the enum's order.
    desktop.bindKeys(letters(PlayAction::Fullscreen), letters(PlayAction::Screenshot), letters(PlayAction::Mute));
}

std::string KeyBindings::settingsText() const {
    std::string text;
    // Writes lines in the form read() takes: namesIn() splits at the ", " put between names.
    for (int index = 0; index < PLAY_ACTION_COUNT; ++index) {
        std::string names;
        for (const BoundKey& key : keys[static_cast<std::size_t>(index)]) {
            names += (names.empty() ? "" : ", ") + key.name();
        }
        text += std::string("  ") + ACTION_NAMES[index] + " = " + names + "\n";
    }
    return text;
}

const char* KeyBindings::actionName(PlayAction action) { return ACTION_NAMES[static_cast<int>(action)]; }

bool KeyBindings::keyFromName(const std::string& name, BoundKey& key) {
    const bool byPosition = name.rfind(POSITION_PREFIX, 0) == 0;
    const std::string rest = byPosition ? name.substr(std::char_traits<char>::length(POSITION_PREFIX)) : name;
    KeyCode code = KeyCode::UndefinedKey;
    // A name that the engine maps to UndefinedKey counts as unknown too, so no binding read from
    // text can be unset.
    bool known = qv::keyFromName(rest, code) && code != KeyCode::UndefinedKey;
    // Compares what follows the prefix, so "pos:Up" works as well. Case counts here: "up" is no
    // alias.
    for (const Alias& alias : ALIASES) {
        if (!known && rest == alias.name) {
            code = alias.code;
            known = true;
        }
    }
    if (!known) {
        return false;
    }
    // Written only on success; on false the caller's key is unchanged.
    key = BoundKey{code, byPosition};
    return true;
}
