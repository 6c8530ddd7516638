/*
 * Reads the program's arguments into a CommandLine and writes the texts for --help and --version.
 * parse stops at the first argument it refuses; otherwise the request comes out as Play, Help or
 * Version. usageText puts fixed text together with the keys in force, through playKeysText and
 * keyLine, so it shows the bindings as they stand when it is called.
 */
#include "game/CommandLine.h"

#include <algorithm>
#include <vector>

#include "game/GameFolders.h"
#include "game/GamepadLayout.h"
#include "game/KeyBindings.h"

#ifndef QV_VERSION
// Used when the build defines no version; a build that does has to give a string literal.
#define QV_VERSION "unknown"
#endif

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    // The reply is a copy of line as filled so far, so a refused one may still name a file;
    // request has to be looked at first.
    const auto refuse = [&line](const std::string& why) {
        line.request = Request::Refused;
        line.error = why;
        return line;
    };
    // Noted here and acted on after the loop, so a bad argument after --help still refuses the
    // line.
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        if (argument == "--no-focus-pause") {
            line.noFocusPause = true;
            continue;
        }
        // --record FILE and --record=FILE alike.
        std::string name = argument;
        std::string value;
        bool hasValue = false;
        // Split at the first '=', and just for arguments starting with two dashes: "--record=a=b"
        // names the file "a=b", while "a=b" alone stays whole and is refused as unexpected.
        const std::size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        if (name != "--record" && name != "--replay") {
            return refuse(argument.rfind("-", 0) == 0 ? "unknown option " + argument
                                                       : "unexpected argument " + argument);
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                return refuse(name + " needs a file name");
            }
            // The next argument is taken as the file name whatever it looks like, and ++i keeps
            // the loop from reading it again as an option.
            value = arguments[++i];
        }
        // Refusing "--record=" here lets an empty file string mean "not given" in the tests below.
        if (value.empty()) {
            return refuse(name + " needs a file name");
        }
        std::string& file = name == "--record" ? line.recordFile : line.replayFile;
        if (!file.empty()) {
            return refuse(name + " given twice");
        }
        file = value;
    }
    // Checked after the loop, so either order is caught, with --help too.
    if (!line.recordFile.empty() && !line.replayFile.empty()) {
        return refuse("--record and --replay cannot be used together");
    }
    // Help wins when both were asked for.
    if (help) {
        line.request = Request::Help;
    } else if (version) {
        line.request = Request::Version;
    }
    return line;
}

namespace {

// "  KEYS             what they do", the keys' column as wide as Alt+Enter's.
std::string keyLine(const std::string& keys, const std::string& purpose) {
    std::string line = "  " + keys;
    // Pads to 19 columns: "ENTER" with its two leading spaces is 7 and gets 12 more. Keys of 17
    // characters or longer pass the column but still get one space before the purpose.
    line.resize(std::max<std::size_t>(line.size() + 1, 19), ' ');
    return line + purpose + "\n";
}

// The play keys in force, named as the player's keyboard shows them.
std::string playKeysText() {
    const KeyBindings& keys = KeyBindings::inForce();
    // front() needs at least one key bound to each action named here; further keys are left out,
    // except a second one for pausing.
    const auto first = [&keys](PlayAction action) { return keys.keysOf(action).front().label(); };
    const BoundKey giveUp = keys.keysOf(PlayAction::GiveUp).front();
    const std::vector<BoundKey>& pause = keys.keysOf(PlayAction::Pause);
    std::string pauseKeys = pause.front().label();
    if (pause.size() > 1) {
        pauseKeys += ", " + pause[1].label();
    }
    // Off a US keyboard's W A S D the arrows are named too.
    const std::string walking =
        keys.walksAsOnAUsKeyboard() ? "W A S D" : keys.walkingLabels(" ") + ", arrows";
    // When the giving-up key also walks in play, the line tells the player to pause first: if Q
    // does both, the keys column shows the pause key's label followed by "then Q".
    const std::string givingUp = keys.walksInPlay(giveUp)
                                     ? keyLine(pause.front().label() + " then " + giveUp.label(),
                                               "give up (" + giveUp.label() + " walks in play); on the title screen, " +
                                                   giveUp.label() + " quits")
                                     : keyLine(giveUp.label(), "give up; on the title screen, quit");
    // The last call has an empty keys column: it carries on the pause line's sentence, which
    // breaks off at "the window loses", aligned under it.
    return keyLine(walking, "walk") + keyLine(first(PlayAction::Take), "pick up a key, unlock a door") +
           keyLine(first(PlayAction::SwitchKey), "switch keys") +
           keyLine(first(PlayAction::Hide), "hide (beside yellow furniture)") +
           keyLine(first(PlayAction::Charge), "charge your phone (hold it, at the magenta socket)") + givingUp +
           keyLine("I", "the instructions (on the title screen)") + keyLine("ENTER", "start, go on") +
           keyLine(pauseKeys, "pause and go on (play also pauses when the window loses") +
           keyLine("", "the focus, until " + (pause.size() > 1 ? pause.front().label() + " or " + pause[1].label()
                                                               : pause.front().label()) +
                           ")");
}

}  // namespace

std::string usageText(const std::string& logFile, const std::string& settingsFile) {
    // Both ?: below need their parentheses, since + binds tighter. The labels added here list
    // every key of an action, unlike the first ones in playKeysText. An empty path prints as a
    // phrase instead.
    return "Usage: ghost-of-tolvak [--no-focus-pause] [--record FILE | --replay FILE]\n"
           "       ghost-of-tolvak --help | --version\n"
           "\n"
           "Ghost of Tolvak: you are locked in a building at night. Find the keys, open the\n"
           "doors and get out before the ghost finds you.\n"
           "\n"
           "Keys:\n" +
           playKeysText() +
           keyLine(KeyBindings::inForce().labels(PlayAction::Fullscreen, ", ") + ", Alt+Enter", "fullscreen on and off") +
           keyLine(KeyBindings::inForce().labels(PlayAction::Screenshot, ", "),
                   "save a screenshot (in $XDG_PICTURES_DIR, else ~/Pictures,") +
           "                   else the working directory)\n" +
           keyLine(KeyBindings::inForce().labels(PlayAction::Mute, ", "), "sound off and on") +
           "  The fullscreen and the sound are kept for the next run (see Files).\n"
           "\n"
           "Gamepad (plugged in at any time; the stick counts past half way):\n" +
           gamepadHelpText() +
           "\n"
           "Options:\n"
           "  --record FILE    write every frame's key presses to FILE\n"
           "  --replay FILE    play FILE back instead of the keyboard; ends with it\n"
           "  --no-focus-pause keep playing while the window does not have the focus\n"
           "                   (this run only; the saved setting stays)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Exit status:\n"
           "  0 the game ended; 1 it could not start, or lost its display; 2 a command\n"
           "  line it does not understand; " + std::to_string(EXIT_RECORDING_INCOMPLETE) +
           " the recording is incomplete (--record\n"
           "  could not write it whole, or --replay played one that stops before its end\n"
           "  line); 128 + N ended by signal N (SIGTERM, SIGINT and SIGHUP end the game\n"
           "  as closing its window does).\n"
           "\n"
           "Files:\n"
           "  The game reads qv-font.ttf, sprites/ and sounds/ from $QV_DATA_DIR when set,\n"
           "  else from the working directory when it holds qv-font.ttf, else from\n"
           "  " + GameFolders::installedDataFolder() + ".\n"
           "  Its log, quorvane.log, goes beside the data when the game is started in the\n"
           "  data folder, else to $XDG_STATE_HOME/ghost-of-tolvak/ (~/.local/state/...).\n"
           "  This run's log: " +
           (logFile.empty() ? std::string("none (no folder for it)") : logFile) + "\n" +
           "  The settings (fullscreen, mute, focus-pause) are kept in settings.ini in\n"
           "  $XDG_CONFIG_HOME/ghost-of-tolvak/ (~/.config/ghost-of-tolvak/).\n"
           "  This run's settings: " +
           (settingsFile.empty() ? std::string("not kept (no folder for them)") : settingsFile) + "\n" +
           "  Its [keys] section binds each action to keys by name (Q, Space, Up) or by\n"
           "  place (pos:W, the key where a US keyboard has W); the keys in force:\n" +
           KeyBindings::inForce().settingsText();
}

// std::string comes first because two literals cannot be added.
std::string versionText() { return std::string("Ghost of Tolvak ") + QV_VERSION + " (Quorvane engine)\n"; }
