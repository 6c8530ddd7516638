/*
 * Checks how GameFolders picks the data folder and the log file from a described situation, and
 * how it makes the log's folder. The tests use real folders below the current directory, where the
 * file qv-font.ttf marks a folder as holding the game's data. The situation is filled in by hand
 * instead of being taken from the process's environment. An empty data string stands for the
 * working directory itself, and the log then lies there too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameFolders.h"

namespace fs = std::filesystem;

namespace {

// Folders for every way the game can be started: a source tree, an
// installed copy, a data folder elsewhere, an empty folder.
class GameFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::absolute("folders").string();
        for (const char* folder : {"tree", "installed", "elsewhere", "empty", "home"}) {
            fs::create_directories(base + "/" + folder);
        }
        for (const char* folder : {"tree", "installed", "elsewhere"}) {
            // Written anew before each test, because one of them deletes the installed copy's
            // font. The folders empty and home get none, so a search for data passes them over.
            std::ofstream(base + "/" + folder + "/qv-font.ttf") << "font";
        }
    }

    GameFolders::Situation situation(const std::string& working) const {
        // dataDirVariable and stateHome keep their defaults here; the table test sets them for
        // each case.
        GameFolders::Situation s;
        s.workingDirectory = base + "/" + working;
        s.installedData = base + "/installed";
        s.home = base + "/home";
        return s;
    }

    std::string base;
};

TEST_F(GameFoldersTest, ChoosesTheDataFolderAndTheLogForEachWayOfStarting) {
    const std::string state = "/.local/state/ghost-of-tolvak/quorvane.log";
    // The log follows the data. With the working directory as data it is a bare quorvane.log;
    // otherwise it goes below XDG_STATE_HOME if that is absolute, else below the home folder.
    // Paths are resolved before they are compared: tree/./ counts as the working directory and
    // gives "", and ../elsewhere seen from empty becomes the full path of elsewhere.
    const struct {
        const char* name;
        const char* working;
        std::string dataDir, stateHome, home;
        bool keepHome;
        std::string data, log;  // "" data: the working directory itself
    } cases[] = {
        {"source tree", "tree", "", "", "", true, "", "quorvane.log"},
        {"installed, started anywhere", "empty", "", "", "", true, base + "/installed", base + "/home" + state},
        {"installed, XDG_STATE_HOME set", "empty", "", "/var/state", "", true, base + "/installed",
         "/var/state/ghost-of-tolvak/quorvane.log"},
        {"a relative XDG_STATE_HOME does not count", "empty", "", "state", "", true, base + "/installed",
         base + "/home" + state},
        {"the source tree wins over an installed copy", "tree", "", "/var/state", "", true, "", "quorvane.log"},
        {"QV_DATA_DIR wins over the working directory", "tree", base + "/elsewhere", "", "", true,
         base + "/elsewhere", base + "/home" + state},
        {"QV_DATA_DIR naming the working directory", "tree", base + "/tree/./", "", "", true, "", "quorvane.log"},
        {"QV_DATA_DIR relative to the working directory", "empty", "../elsewhere", "", "", true, base + "/elsewhere",
         base + "/home" + state},
        {"QV_DATA_DIR naming a missing folder is still used", "empty", base + "/missing", "", "", true,
         base + "/missing", base + "/home" + state},
        {"installed, neither HOME nor XDG_STATE_HOME", "empty", "", "", "", false, base + "/installed", ""},
    };
    for (const auto& c : cases) {
        GameFolders::Situation s = situation(c.working);
        s.dataDirVariable = c.dataDir;
        s.stateHome = c.stateHome;
        // situation() fills in a home each time, so the case without HOME has to empty it again.
        if (!c.keepHome) {
            s.home.clear();
        }
        const GameFolders folders = GameFolders::choose(s);
        EXPECT_EQ(folders.data, c.data) << c.name;
        EXPECT_EQ(folders.logFile, c.log) << c.name;
        // With empty data the bare file name comes back, with no slash in front that would make it
        // a path from the root.
        EXPECT_EQ(folders.dataFile("qv-font.ttf"), c.data.empty() ? "qv-font.ttf" : c.data + "/qv-font.ttf") << c.name;
        // Shown to the player by its full path.
        EXPECT_EQ(folders.logForMessages(s), c.log == "quorvane.log" ? s.workingDirectory + "/quorvane.log" : c.log)
            << c.name;
    }
}

TEST_F(GameFoldersTest, NothingAnywhereIsTheWorkingDirectorysRefusal) {
    GameFolders::Situation s = situation("empty");
    // Without this font neither the working directory nor the installed copy qualifies. The choice
    // falls back to the working directory, and dataForMessages() turns the empty data into a full
    // path.
    fs::remove(base + "/installed/qv-font.ttf");
    const GameFolders folders = GameFolders::choose(s);
    EXPECT_EQ(folders.data, "");
    EXPECT_EQ(folders.logFile, "quorvane.log");
    EXPECT_EQ(folders.dataForMessages(s), base + "/empty");
}

TEST_F(GameFoldersTest, TheLogFolderIsMadeWhenMissingAndAFolderThatCannotBeIsReported) {
    GameFolders folders;
    std::string error;
    // Setting logFile is enough, since the folder to make is the one that contains it.
    folders.logFile = base + "/state/deep/ghost-of-tolvak/quorvane.log";
    ASSERT_TRUE(folders.makeLogFolder(error)) << error;
    EXPECT_TRUE(fs::is_directory(base + "/state/deep/ghost-of-tolvak"));
    EXPECT_TRUE(folders.makeLogFolder(error)) << "an existing folder is fine: " << error;

    std::ofstream(base + "/a-file") << "x";
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the tests run with.
    folders.logFile = base + "/a-file/ghost-of-tolvak/quorvane.log";
    EXPECT_FALSE(folders.makeLogFolder(error));
    EXPECT_NE(error.find("cannot make the log folder " + base + "/a-file/ghost-of-tolvak"), std::string::npos)
        << error;

    // An empty logFile is what choose() gives when neither variable is set, so the error names
    // both.
    folders.logFile.clear();
    EXPECT_FALSE(folders.makeLogFolder(error));
    EXPECT_NE(error.find("neither XDG_STATE_HOME nor HOME"), std::string::npos) << error;

    folders.logFile = "quorvane.log";
    EXPECT_TRUE(folders.makeLogFolder(error)) << "beside the game needs no folder: " << error;
}

}  // namespace
