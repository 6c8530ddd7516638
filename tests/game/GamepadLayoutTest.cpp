/*
 * Holds the table of gamepad controls and the texts that describe it to one wording. The help text
 * is compared whole with a literal and then looked for inside the command line's usage. The manual
 * and the README are searched from the table's side, row by row, so a control added to the table
 * fails here until both name it, while an extra entry in either goes unnoticed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/CommandLine.h"
#include "game/GamepadLayout.h"

namespace {

// A file that can't be opened gives an empty vector and no error, so callers assert on emptiness
// before they search.
std::vector<std::string> linesOf(const std::string& file) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(GamepadLayout, TheHelpListsEveryControlWithItsKeysAndTheUsageShowsIt) {
    EXPECT_EQ(gamepadHelpText(),
              "  left stick       W A S D            walk\n"
              "  D-pad            W A S D            walk\n"
              "  A button         SPACE              pick up a key, unlock a door\n"
              "  B button         H                  hide, beside yellow furniture\n"
              "  X button         C                  charge your phone (hold it)\n"
              "  Y button         K                  switch keys\n"
              "  Start            PAUSE then ENTER   in play pause, go on; else start, go on\n"
              "  Back             Q                  give up; on the title screen, quit\n");
    const std::string usage = usageText("quorvane.log", "settings.ini");
    EXPECT_NE(usage.find(":\n" + gamepadHelpText() + "\n"), std::string::npos) << usage;
}

// The manual and the README are written by hand: each names every control
// with its keys, as the table has them.
TEST(GamepadLayout, TheManualAndTheReadmeNameEveryControlAndItsKeys) {
    const std::vector<std::string> manual = linesOf("packaging/ghost-of-tolvak.6");
    ASSERT_FALSE(manual.empty()) << "no manual in " << QV_SOURCE_DIR;
    std::size_t section = 0;
    while (section < manual.size() && manual[section] != ".SH GAMEPAD") {
        ++section;
    }
    ASSERT_LT(section, manual.size()) << "the manual has no GAMEPAD section";
    // The section ends at the next .SH line or at the end of the file, so a control named
    // elsewhere in the manual doesn't count.
    std::size_t sectionEnd = section + 1;
    while (sectionEnd < manual.size() && manual[sectionEnd].rfind(".SH ", 0) != 0) {
        ++sectionEnd;
    }
    const std::vector<std::string> readme = linesOf("README.md");
    ASSERT_FALSE(readme.empty());

    for (const GamepadRow& row : gamepadRows()) {
        const std::string keys = gamepadKeys(row);
        bool inManual = false;
        // A match takes two lines, the bold control name and the keys with a colon right below it,
        // so the loop stops one line short of the section's end.
        for (std::size_t i = section; i + 1 < sectionEnd; ++i) {
            inManual = inManual || (manual[i] == std::string(".B ") + row.control &&
                                    manual[i + 1].rfind(keys + ":", 0) == 0);
        }
        EXPECT_TRUE(inManual) << "the manual's GAMEPAD section lacks \".B " << row.control
                              << "\" followed by \"" << keys << ":\"";
        const std::string readmeRow = std::string("| ") + row.control + " | " + keys + " | ";
        bool inReadme = false;
        for (const std::string& line : readme) {
            inReadme = inReadme || line.rfind(readmeRow, 0) == 0;
        }
        EXPECT_TRUE(inReadme) << "the README has no row \"" << readmeRow << "...\"";
    }
}

}  // namespace
