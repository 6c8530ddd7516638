#include "game/Program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/EngineConstants.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/LogManager.h"
#include "engine/WorldManager.h"
#include "engine/platform/Display.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/EndingScreen.h"
#include "game/StartingScreen.h"
#include "game/WinningScreen.h"

void connectScreens() {
    ScreenFlow::setStartScreenOpener([] { new StartingScreen(); });
    ScreenFlow::setGameOverScreenOpener([] { new EndingScreen(); });
    ScreenFlow::setWinningScreenOpener([] { new WinningScreen(); });
}

void populateWorld() {
    new StartingScreen();
    qv::LogManager::instance().write("Populated World!");
}

namespace {

// The folder the game reads and writes relative to, for messages.
std::string workingFolder() {
    std::error_code unknown;
    const std::string folder = std::filesystem::current_path(unknown).string();
    return folder.empty() ? std::string(".") : folder;
}

// A start refused before the game manager ran: said on stderr and, when the
// log can be written, in the log too.
int refuseToStart(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    qv::LogManager& log = qv::LogManager::instance();
    if (log.start() == 0) {
        log.write("%s", message.c_str());
        log.stop();
    }
    return 1;
}

// Opening the window first would show a screen of blank cells.
bool fontReadable() {
    std::error_code unknown;
    return std::filesystem::is_regular_file(qv::FONT_FILE_NAME, unknown) &&
           std::ifstream(qv::FONT_FILE_NAME, std::ios::binary).is_open();
}

}  // namespace

int runProgram() {
    qv::LogManager& log = qv::LogManager::instance();
    qv::GameManager& game = qv::GameManager::instance();

    if (!qv::platform::displayAvailable()) {
        return refuseToStart("No display: Ghost of Tolvak needs a graphical desktop (is DISPLAY set?)");
    }
    if (!fontReadable()) {
        return refuseToStart(std::string("Cannot start: the font file ") + qv::FONT_FILE_NAME +
                             " was not found in " + workingFolder() +
                             " (the game reads it from the folder it is started in)");
    }

    if (game.start() != 0) {
        // The graphics manager has logged the details.
        const bool windowOpened = qv::GraphicsManager::instance().getWindow() != nullptr;
        const std::string message =
            windowOpened ? std::string("Cannot start: the font file ") + qv::FONT_FILE_NAME + " in " +
                               workingFolder() + " could not be loaded"
                         : std::string("Cannot start: no window could be opened");
        std::fprintf(stderr, "%s\n", message.c_str());
        log.write("Error starting game manager: %s", message.c_str());
        game.stop();
        return 1;
    }
    if (!log.isStarted()) {
        std::fprintf(stderr, "Warning: %s (in %s); the game runs without a log\n", log.failureReason().c_str(),
                     workingFolder().c_str());
    }

    log.setFlushEachLine(true);
    log.write("Ghost of Tolvak");
    loadResources();
    connectScreens();
    populateWorld();
    game.run();
    game.stop();
    return 0;
}
