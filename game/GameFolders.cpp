/*
 * Works out where the game's data files are read from and where its log goes. current() gathers
 * the environment and the working directory into a Situation; choose() decides from that and from
 * what is on disk, leaving an empty data to stand for the working directory. The other methods
 * turn the chosen data and logFile into paths to open or show. choose() only names the log's
 * folder; makeLogFolder() creates it.
 */
#include "game/GameFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <quorvane/EngineConstants.h>

#ifndef QV_INSTALLED_DATA_DIR
#define QV_INSTALLED_DATA_DIR "/usr/local/share/games/ghost-of-tolvak"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* GAME_FOLDER_NAME = "ghost-of-tolvak";

// An unset variable and one set to nothing both come out as "", so choose() needs a single test.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// With the error code, a folder that is missing or cannot be read answers false instead of
// throwing.
bool holdsFont(const fs::path& folder) {
    std::error_code unknown;
    return fs::is_regular_file(folder / qv::FONT_FILE_NAME, unknown);
}

// Compares what the paths lead to, so a symbolic link to the same folder matches. An error, such
// as a missing folder, gives false.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code unknown;
    return fs::equivalent(a, b, unknown);
}

}  // namespace

std::string GameFolders::installedDataFolder() { return QV_INSTALLED_DATA_DIR; }

GameFolders::Situation GameFolders::current() {
    Situation situation;
    std::error_code unknown;
    situation.workingDirectory = fs::current_path(unknown).string();
    situation.dataDirVariable = environment("QV_DATA_DIR");
    situation.installedData = installedDataFolder();
    situation.stateHome = environment("XDG_STATE_HOME");
    situation.configHome = environment("XDG_CONFIG_HOME");
    situation.home = environment("HOME");
    return situation;
}

GameFolders GameFolders::choose(const Situation& situation) {
    GameFolders folders;
    const fs::path working = situation.workingDirectory.empty() ? fs::path(".") : fs::path(situation.workingDirectory);
    fs::path data;
    if (!situation.dataDirVariable.empty()) {
        // Asked for by name: used even without a font, so that the refusal
        // names the folder that was asked for.
        data = fs::path(situation.dataDirVariable);
        // A relative value counts from the working directory: "assets" in /home/ann/game becomes
        // /home/ann/game/assets.
        if (data.is_relative()) {
            data = working / data;
        }
    } else if (holdsFont(working)) {
        // Tested before the installed folder, so a source tree uses its own files even where the
        // game is installed.
        data = working;
    } else if (!situation.installedData.empty() && holdsFont(situation.installedData)) {
        data = situation.installedData;
    } else {
        // Nothing anywhere: the source-tree run, whose refusal names the
        // working directory.
        data = working;
    }

    // The plain comparison still matches when the folder cannot be examined and sameFolder() gives
    // false.
    if (sameFolder(data, working) || data == working) {
        folders.data.clear();
        folders.logFile = qv::LOG_FILE_NAME;
        return folders;
    }
    // Folds "." and ".." in the text alone: /a/b/../c becomes /a/c.
    folders.data = data.lexically_normal().string();
    const std::string state = userFolder(situation.stateHome, situation.home, ".local/state");
    if (!state.empty()) {
        folders.logFile = (fs::path(state) / qv::LOG_FILE_NAME).string();
    }
    return folders;
}

std::string GameFolders::userFolder(const std::string& variable, const std::string& home,
                                    const std::string& underHome) {
    // Only an absolute folder counts, as the XDG rules say; else the default under HOME.
    fs::path base;
    if (!variable.empty() && fs::path(variable).is_absolute()) {
        base = variable;
    } else if (!home.empty()) {
        base = fs::path(home) / underHome;
    } else {
        return std::string();
    }
    return (base / GAME_FOLDER_NAME).string();
}

std::string GameFolders::dataForMessages(const Situation& situation) const {
    return data.empty() ? (situation.workingDirectory.empty() ? std::string(".") : situation.workingDirectory) : data;
}

std::string GameFolders::logForMessages(const Situation& situation) const {
    if (logFile.empty() || fs::path(logFile).is_absolute()) {
        return logFile;
    }
    return (fs::path(situation.workingDirectory) / logFile).string();
}

std::string GameFolders::dataFile(const std::string& name) const {
    return data.empty() ? name : (fs::path(data) / name).string();
}

bool GameFolders::makeLogFolder(std::string& error) const {
    if (logFile.empty()) {
        error = "no folder for the log (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    // A bare file name has no parent: it lies in the working directory, which needs no making.
    const fs::path folder = fs::path(logFile).parent_path();
    if (folder.empty()) {
        return true;
    }
    std::error_code failure;
    fs::create_directories(folder, failure);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (failure) {
        error = "cannot make the log folder " + folder.string() + ": " + failure.message();
        return false;
    }
    return true;
}
