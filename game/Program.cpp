#include "game/Program.h"

#include <cstdio>
#include <cstdlib>

#include "engine/GameManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"
#include "engine/platform/Display.h"

void loadResources() {
    // The game's art and sound arrive with the level; nothing to load yet.
    qv::ResourceManager::instance();
}

void populateWorld() {
    qv::LogManager& log = qv::LogManager::instance();
    log.write("Populated World!");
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
        populateWorld();
        game.run();
    }
    game.stop();
    return 0;
}
