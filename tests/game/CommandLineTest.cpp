#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace {

using Request = CommandLine::Request;

TEST(CommandLine, ReadsTheOptionsAndRefusesTheRest) {
    const struct {
        std::vector<std::string> arguments;
        Request request;
        std::string record, replay, error;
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
        {{"--bogus"}, Request::Refused, "", "", "unknown option --bogus"},
        {{"-x"}, Request::Refused, "", "", "unknown option -x"},
        {{"--help=yes"}, Request::Refused, "", "", "unknown option --help=yes"},
        {{"level2"}, Request::Refused, "", "", "unexpected argument level2"},
        {{"--record"}, Request::Refused, "", "", "--record needs a file name"},
        {{"--replay="}, Request::Refused, "", "", "--replay needs a file name"},
        {{"--record", "a", "--record", "b"}, Request::Refused, "", "", "--record given twice"},
        {{"--record", "a", "--replay", "b"}, Request::Refused, "", "", "--record and --replay cannot be used together"},
        {{"--help", "--bogus"}, Request::Refused, "", "", "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += " " + argument;
        }
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.request, c.request) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        if (c.request != Request::Refused) {
            EXPECT_EQ(line.recordFile, c.record) << shown;
            EXPECT_EQ(line.replayFile, c.replay) << shown;
        }
    }
}

TEST(CommandLine, TheUsageNamesEveryKeyAndOptionAndWhereTheLogGoes) {
    const std::string usage = usageText("/home/player/.local/state/ghost-of-tolvak/quorvane.log");
    for (const char* part : {"W A S D", "SPACE", "  K ", "  H ", "  C ", "  Q ", "  I ", "ENTER", "F11", "Alt+Enter",
                             "F12", "  M ", "--record FILE", "--replay FILE", "--help", "--version", "QV_DATA_DIR",
                             "XDG_STATE_HOME", "This run's log: /home/player/.local/state/ghost-of-tolvak/quorvane.log"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    EXPECT_NE(usageText("").find("This run's log: none"), std::string::npos);
    EXPECT_EQ(versionText().rfind("Ghost of Tolvak 0.", 0), 0u) << versionText();
}

}  // namespace
