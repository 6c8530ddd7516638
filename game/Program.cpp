#include "game/Program.h"

#include <cstdio>
#include <cstdlib>

#include "engine/GameManager.h"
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

int runProgram() {
    qv::LogManager& log = qv::LogManager::instance();
    qv::GameManager& game = qv::GameManager::instance();

    if (!qv::platform::displayAvailable()) {
        static const char* message = "No display: Ghost of Tolvak needs a graphical desktop (is DISPLAY set?)";
        std::fprintf(stderr, "%s\n", message);
        if (log.start() == 0) {
            log.write("%s", message);
            log.stop();
        }
        return 1;
    }

    if (game.start() != 0) {
        log.write("Error starting game manager");
    } else {
        log.setFlushEachLine(true);
        log.write("Ghost of Tolvak");
        loadResources();
        connectScreens();
        populateWorld();
        game.run();
    }
    game.stop();
    return 0;
}
