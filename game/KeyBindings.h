#ifndef TOLVAK_KEY_BINDINGS_H
#define TOLVAK_KEY_BINDINGS_H

#include <array>
#include <string>
#include <vector>

#include <quorvane/InputCodes.h>

namespace qv {
class DesktopControls;
class EventKeyboard;
class SettingsFile;
}

// What the player does in play, each with the keys that do it.
enum class PlayAction {
    WalkUp, WalkLeft, WalkDown, WalkRight,
    Take, SwitchKey, Hide, Charge, Pause, GiveUp,
    Mute, Fullscreen, Screenshot,
};
inline constexpr int PLAY_ACTION_COUNT = 13;

// A key as bound: by the letter or name it gives ("Q", "Space", "ArrowUp"),
// or by its place on the keyboard, whatever it gives there ("pos:W", the
// key where a US keyboard has W).
struct BoundKey {
    qv::KeyCode code = qv::KeyCode::UndefinedKey;
    bool byPosition = false;

    bool matches(const qv::EventKeyboard& event) const;
    // As the settings write it.
    std::string name() const;
    // As the player's keyboard shows it: "SPACE", "ENTER", "ESC", "Q"; for
    // a place, the label the layout in force gives it ("Z" for pos:W on
    // French AZERTY), else the US key's.
    std::string label() const;
    bool operator==(const BoundKey& other) const { return code == other.code && byPosition == other.byPosition; }
};

// The keys of each action. In play, walking wins: a key that walks means
// nothing else there (on AZERTY the Q where a US keyboard has A walks left
// and never gives up); the title and the other screens read letters as
// letters.
class KeyBindings {
public:
    // W A S D by place and the arrows walk; SPACE, K, H, C, P ESC PAUSE, Q,
    // M, F11, F12 as the help lists them.
    static KeyBindings defaults();
    // What play reads: the defaults until set.
    static const KeyBindings& inForce();
    static void setInForce(const KeyBindings& bindings);

    const std::vector<BoundKey>& keysOf(PlayAction action) const;
    // One action's keys, replacing its own; false, nothing changed, for none.
    bool bind(PlayAction action, std::vector<BoundKey> keys);

    // Whether the event's key is one of the action's, whatever else it does.
    bool bound(PlayAction action, const qv::EventKeyboard& event) const;
    // Whether the key walks.
    bool walks(const qv::EventKeyboard& event) const;
    // Whether a bound key walks in play on the layout in force: Q does on
    // French AZERTY, where it sits at a US keyboard's A.
    bool walksInPlay(const BoundKey& key) const;
    // What the key means in play: a walking action's key walks; any other
    // action's key counts only when it does not walk too.
    bool means(PlayAction action, const qv::EventKeyboard& event) const;

    // The action's keys as the player's keyboard shows them, joined by
    // between: "P", "Z Q S D".
    std::string labels(PlayAction action, const std::string& between = " ") const;
    // The four walking keys' first labels run together as the instructions
    // write them ("WASD"), and whether they are the US keyboard's W A S D.
    std::string walkingLabels(const std::string& between) const;
    bool walksAsOnAUsKeyboard() const;

    // The [keys] section of a settings file over the defaults: one line an
    // action, "walk-up = pos:W, Up", its keys by name, separated by commas
    // or blanks. A line naming no action, a key no key has, no key at all,
    // a key some other action has, or a place for the desktop's own
    // switches is refused with one problem naming it, and that action keeps
    // its keys; nothing else changes. (An action given twice makes the file
    // no settings file: GameSettings names it.)
    static KeyBindings read(const qv::SettingsFile& file, std::vector<std::string>& problems);
    // read() of the file at path; the defaults for a file missing or not
    // readable (the other settings say why).
    static KeyBindings load(const std::string& path, std::vector<std::string>& problems);
    // The section's name: the rest of the file is GameSettings'.
    static constexpr const char* SECTION = "keys";
    // The three switches the engine takes out (mute, fullscreen, screenshot)
    // on this binding's keys.
    void applyTo(qv::DesktopControls& desktop) const;
    // The settings' lines of every action, for --help: "  walk-up = pos:W, ArrowUp".
    std::string settingsText() const;

    // The action's name in the settings ("walk-up", "give-up").
    static const char* actionName(PlayAction action);
    // A key's name in the settings, and back: false for a name no key has.
    static bool keyFromName(const std::string& name, BoundKey& key);

private:
    std::array<std::vector<BoundKey>, PLAY_ACTION_COUNT> keys;
};

#endif
