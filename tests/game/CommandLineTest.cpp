/*
 * Checks how an argument list becomes a request, and what the help and version texts contain. The
 * first test feeds a table of argument lists to CommandLine::parse and compares the request, error
 * text, file names and pause flag with the row. The second searches the finished usage text for
 * fragments, so the wording around them stays free to change. The tests work on plain strings and
 * share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace {

using Request = CommandLine::Request;

TEST(CommandLine, ReadsTheOptionsAndRefusesTheRest) {
    // A row that stops before the last field expects noFocusPause to be false. Parsing goes on
    // after a help request: "--help", "--bogus" is refused, while "--record", "a.rec", "--help"
    // asks for help with the file name still stored.
    const struct {
        std::vector<std::string> arguments;
        Request request;
        std::string record, replay, error;
        bool noFocusPause = false;
    } cases[] = {
        {{}, Request::Play, "", "", ""},
        {{"--help"}, Request::Help, "", "", ""},
        {{"-h"}, Request::Help, "", "", ""},
        {{"--version"}, Request::Version, "", "", ""},
        {{"--version", "--help"}, Request::Help, "", "", ""},
        {{"--record", "game.rec"}, Request::Play, "game.rec", "", ""},
        {{"--record=game.rec"}, Request::Play, "game.rec", "", ""},
        {{"--replay", "bug report.rec"}, Request::Play, "", "bug report.rec", ""},
        {{"--replay", "--help"}, Request::Play, "", "--help", ""},  // a file may be named so
        {{"--record", "a.rec", "--help"}, Request::Help, "a.rec", "", ""},
        {{"--no-focus-pause"}, Request::Play, "", "", "", true},
        {{"--replay", "a.rec", "--no-focus-pause"}, Request::Play, "", "a.rec", "", true},
        {{"--no-focus-pause", "--no-focus-pause"}, Request::Play, "", "", "", true},
        {{"--no-focus-pause", "--version"}, Request::Version, "", "", "", true},
        {{"--replay", "--no-focus-pause"}, Request::Play, "", "--no-focus-pause", ""},  // a file so named
        {{"--bogus"}, Request::Refused, "", "", "unknown option --bogus"},
        {{"-x"}, Request::Refused, "", "", "unknown option -x"},
        {{"--help=yes"}, Request::Refused, "", "", "unknown option --help=yes"},
        {{"--no-focus-pause=yes"}, Request::Refused, "", "", "unknown option --no-focus-pause=yes"},
        {{"--no-focus"}, Request::Refused, "", "", "unknown option --no-focus"},
        {{"level2"}, Request::Refused, "", "", "unexpected argument level2"},
        {{"--record"}, Request::Refused, "", "", "--record needs a file name"},
        {{"--replay="}, Request::Refused, "", "", "--replay needs a file name"},
        {{"--record", "a", "--record", "b"}, Request::Refused, "", "", "--record given twice"},
        {{"--record", "a", "--replay", "b"}, Request::Refused, "", "", "--record and --replay cannot be used together"},
        {{"--help", "--bogus"}, Request::Refused, "", "", "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        // The arguments joined by spaces identify the failing row in the output; the row without
        // arguments shows as an empty string.
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += " " + argument;
        }
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.request, c.request) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        // A refused line is judged by its request and error alone. The row that gives --record
        // twice lists an empty file name, but nothing is claimed about what parse had stored
        // before the error.
        if (c.request != Request::Refused) {
            EXPECT_EQ(line.recordFile, c.record) << shown;
            EXPECT_EQ(line.replayFile, c.replay) << shown;
            EXPECT_EQ(line.noFocusPause, c.noFocusPause) << shown;
        }
    }
}

TEST(CommandLine, TheUsageNamesEveryKeyAndOptionAndWhereTheLogAndTheSettingsGo) {
    const std::string usage = usageText("/home/player/.local/state/ghost-of-tolvak/quorvane.log",
                                        "/home/player/.config/ghost-of-tolvak/settings.ini");
    // The spaces around the single letters matter: "  K " finds a key listed on its own, where a
    // bare "K" would also match a capital inside a longer word.
    for (const char* part : {"W A S D", "SPACE", "  K ", "  H ", "  C ", "  Q ", "  I ", "ENTER", "F11", "Alt+Enter",
                             "F12", "  M ", "--record FILE", "--replay FILE", "--help", "--version", "QV_DATA_DIR",
                             "XDG_STATE_HOME", "This run's log: /home/player/.local/state/ghost-of-tolvak/quorvane.log",
                             "--no-focus-pause", "XDG_CONFIG_HOME",
                             "This run's settings: /home/player/.config/ghost-of-tolvak/settings.ini",
                             "Exit status:", "3 the recording is incomplete", "stops before its end\n  line",
                             "128 + N ended by signal N"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    // With an empty path the text has to say that there is no file, not leave the line blank after
    // its colon.
    EXPECT_NE(usageText("", "").find("This run's log: none"), std::string::npos);
    EXPECT_NE(usageText("", "").find("This run's settings: not kept"), std::string::npos);
    // A backward search from position 0 can match only at the very start, so a result of 0 means
    // the text has this prefix. What follows "0." is left open.
    EXPECT_EQ(versionText().rfind("Ghost of Tolvak 0.", 0), 0u) << versionText();
}

}  // namespace
