/*
 * Checks how keys are tied to play actions: the defaults, the [keys] section of settings.ini with
 * its refusals, the survival of that section when other settings are saved, and the pad's use of
 * the bound keys. A key is bound either by name or, with pos:, by its place on the keyboard, and a
 * key event carries both, so the tests build presses from a pair. Tests that need a file write
 * settings.ini to the working folder and gather complaints in a vector. The last test replaces the
 * bindings in force, which the pad's table reads, and must put the defaults back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/EventKeyboard.h>
#include <quorvane/SettingsFile.h>
#include "game/GameSettings.h"
#include "game/GamepadLayout.h"
#include "game/KeyBindings.h"

namespace {

using qv::KeyCode;

// Read as binary, so line ends arrive as they are in the file.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test runs in a scratch folder of its own.
KeyBindings readKeys(const std::string& content, std::vector<std::string>& problems) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream("settings.ini", std::ios::binary) << content;
    return KeyBindings::load("settings.ini", problems);
}

qv::EventKeyboard pressed(KeyCode key, KeyCode position) {
    return qv::EventKeyboard(key, qv::KeyboardAction::KeyPressed, position);
}

TEST(KeyBindingsTest, DefaultsWalkByPlaceAndByArrowAndWalkingWins) {
    const KeyBindings keys = KeyBindings::defaults();
    struct Case {
        const char* what;
        KeyCode key;
        KeyCode position;
        PlayAction action;
        bool means;
    };
    // Each row is a press as name and place. Q at the place of A fits both give-up by name and
    // walk-left by place, and means() lets walking win, so give-up is false and walk-left true. A
    // press with an unknown place can still match by name, as K does.
    const Case cases[] = {
        {"US W", KeyCode::W, KeyCode::W, PlayAction::WalkUp, true},
        {"AZERTY Z at W", KeyCode::Z, KeyCode::W, PlayAction::WalkUp, true},
        {"AZERTY W at Z", KeyCode::W, KeyCode::Z, PlayAction::WalkUp, false},
        {"the up arrow", KeyCode::ArrowUp, KeyCode::ArrowUp, PlayAction::WalkUp, true},
        {"a pad's W", KeyCode::W, KeyCode::W, PlayAction::WalkUp, true},
        {"US Q", KeyCode::Q, KeyCode::Q, PlayAction::GiveUp, true},
        {"AZERTY Q at A walks", KeyCode::Q, KeyCode::A, PlayAction::GiveUp, false},
        {"AZERTY Q at A", KeyCode::Q, KeyCode::A, PlayAction::WalkLeft, true},
        {"AZERTY A at Q gives nothing up", KeyCode::A, KeyCode::Q, PlayAction::GiveUp, false},
        {"Dvorak comma at W", KeyCode::Comma, KeyCode::W, PlayAction::WalkUp, true},
        {"K at an unknown place", KeyCode::K, KeyCode::UndefinedKey, PlayAction::SwitchKey, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys.means(c.action, pressed(c.key, c.position)), c.means) << c.what;
    }
    // Paused nothing walks: the pause box's Q is a Q wherever it sits.
    EXPECT_TRUE(keys.bound(PlayAction::GiveUp, pressed(KeyCode::Q, KeyCode::A)));
}

TEST(KeyBindingsTest, ARebindingTakesEffectAndEachBadLineIsRefusedAloneWithItsLine) {
    std::vector<std::string> problems;
    const KeyBindings keys = readKeys(
        "# mine\nfullscreen = true\n"
        "[keys]\n"
        "hide = J\n"                     // line 4: in force
        "walk-up = pos:I, Up\n"          // line 5: in force
        "take = pos:W\n"                 // line 6: walk-up's no more: in force
        "charge = Foo\n"                 // line 7: no such key
        "switch-key = J\n"               // line 8: hide's now
        "give-up =\n"                    // line 9: no key
        "jump = Space\n"                 // line 10: no such action
        "mute = pos:M\n"                 // line 11: the switches read letters
        "pause = Pause, Escape, P, P\n",  // line 12: a key twice in one line is one
        problems);
    // The flag in a BoundKey is true for a key bound by place and false for one bound by name.
    EXPECT_EQ(keys.keysOf(PlayAction::Hide), (std::vector<BoundKey>{{KeyCode::J, false}}));
    EXPECT_EQ(keys.keysOf(PlayAction::WalkUp), (std::vector<BoundKey>{{KeyCode::I, true}, {KeyCode::ArrowUp, false}}));
    EXPECT_EQ(keys.keysOf(PlayAction::Take), (std::vector<BoundKey>{{KeyCode::W, true}}));
    EXPECT_EQ(keys.keysOf(PlayAction::Pause),
              (std::vector<BoundKey>{{KeyCode::Pause, false}, {KeyCode::Escape, false}, {KeyCode::P, false}}));
    const KeyBindings defaults = KeyBindings::defaults();
    // The first five had their line refused or, like walk-left, no line at all. Fullscreen is here
    // because the fullscreen line above [keys] is a setting and must not touch the action's keys.
    for (const PlayAction kept : {PlayAction::Charge, PlayAction::SwitchKey, PlayAction::GiveUp, PlayAction::Mute,
                                  PlayAction::WalkLeft, PlayAction::Fullscreen}) {
        EXPECT_EQ(keys.keysOf(kept), defaults.keysOf(kept)) << KeyBindings::actionName(kept);
    }
    const std::vector<std::string> expected = {
        "Settings: settings.ini line 7: no key is called \"Foo\"; charge keeps its keys",
        "Settings: settings.ini line 8: J is hide's already; switch-key keeps its keys",
        "Settings: settings.ini line 9: give-up has no key; give-up keeps its keys",
        "Settings: settings.ini line 10: no action is called \"jump\"; the keys stay as they were",
        "Settings: settings.ini line 11: \"pos:M\": mute takes keys by name, not by place; mute keeps its keys",
    };
    EXPECT_EQ(problems, expected);

    // In play the new keys do it, and walking by the new place still wins.
    EXPECT_TRUE(keys.means(PlayAction::Hide, pressed(KeyCode::J, KeyCode::J)));
    // A line replaces the action's keys and doesn't add to them, so H no longer hides.
    EXPECT_FALSE(keys.means(PlayAction::Hide, pressed(KeyCode::H, KeyCode::H)));
    EXPECT_TRUE(keys.means(PlayAction::WalkUp, pressed(KeyCode::I, KeyCode::I)));
    EXPECT_TRUE(keys.means(PlayAction::Take, pressed(KeyCode::Z, KeyCode::W)));
    EXPECT_FALSE(keys.walks(pressed(KeyCode::W, KeyCode::W)));
}

TEST(KeyBindingsTest, TheOtherSettingsStillReadAndASaveKeepsTheKeysSection) {
    const std::string content = "fullscreen = false\n\n[keys]\n# my hands\nhide = J\nwalk-up = pos:I, Up\n";
    std::vector<std::string> problems;
    // Called to write the file; the bindings it returns aren't needed.
    readKeys(content, problems);
    std::string problem;
    GameSettings settings = GameSettings::load("settings.ini", problem);
    EXPECT_EQ(problem, "") << "a [keys] section spoils nothing";
    settings.fullscreen = true;
    std::string error;
    std::string note;
    ASSERT_TRUE(settings.save("settings.ini", error, note)) << error;
    const std::string saved = contentOf("settings.ini");
    EXPECT_NE(saved.find("fullscreen = true\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[keys]\n# my hands\nhide = J\nwalk-up = pos:I, Up\n"), std::string::npos) << saved;
    EXPECT_EQ(KeyBindings::load("settings.ini", problems).keysOf(PlayAction::Hide),
              (std::vector<BoundKey>{{KeyCode::J, false}}));
    // The list was filled by the loads before and after the save, so both must have gone without
    // complaint.
    EXPECT_TRUE(problems.empty());
}

// The pad plays the actions, so it follows their keys.
TEST(KeyBindingsTest, ThePadGivesTheKeysOfItsActionsAsBound) {
    // Asks for the bindings anew at each call, so the same lambda sees the change made by
    // setInForce. A button can send several keys, and their order counts in the comparisons.
    const auto keysOfButton = [](unsigned int button) {
        std::vector<KeyCode> keys;
        for (const qv::GamepadBinding& binding : gamepadBindings()) {
            if (binding.control == qv::GamepadControl::button(button)) {
                keys.push_back(binding.key);
            }
        }
        return keys;
    };
    const auto stickUp = [] {
        for (const qv::GamepadBinding& binding : gamepadBindings()) {
            if (binding.control == qv::GamepadControl::axisNegative(sf::Joystick::Y)) {
                return binding.key;
            }
        }
        return KeyCode::UndefinedKey;
    };
    EXPECT_EQ(keysOfButton(1), std::vector<KeyCode>{KeyCode::H});
    EXPECT_EQ(keysOfButton(7), (std::vector<KeyCode>{KeyCode::Pause, KeyCode::Return}));
    EXPECT_EQ(stickUp(), KeyCode::W);

    std::vector<std::string> problems;
    // The pad sends one key for an action: J out of J and B, and the up arrow out of Up and pos:I,
    // the first listed in each case. Pause is the exception, kept for button 7 although P comes
    // first.
    KeyBindings::setInForce(readKeys("[keys]\nhide = J, B\nwalk-up = Up, pos:I\npause = P, Pause\n", problems));
    EXPECT_EQ(keysOfButton(1), std::vector<KeyCode>{KeyCode::J});
    EXPECT_EQ(keysOfButton(7), (std::vector<KeyCode>{KeyCode::Pause, KeyCode::Return})) << "Pause is pause's still";
    EXPECT_EQ(stickUp(), KeyCode::ArrowUp);
    // The checks above are EXPECTs, which don't leave the test on failure, so this line still runs
    // and later tests get the defaults.
    KeyBindings::setInForce(KeyBindings::defaults());
}

}  // namespace
