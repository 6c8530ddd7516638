// Snake on the installed Quorvane engine: a title screen, a walled field,
// an apple at a time, a score and a game-over screen. It reads its sprites/
// and sounds/ from the folder it runs in and draws with the system's font.
#include <ctime>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Random.h>
#include <quorvane/SystemFont.h>

#include "SnakeSetup.h"

int main() {
    // Apples somewhere else every game; a test keeps the engine's fixed seed.
    qv::Random::instance().seed(static_cast<unsigned long long>(std::time(nullptr)));
    qv::GraphicsManager::instance().setWindowTitle("Quorvane Snake");
    qv::GraphicsManager::instance().setFontFile(qv::SystemFont::path());
    // Few lines, each wanted at once by whoever watches the log.
    qv::LogManager::instance().setFlushEachLine(true);
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0) {
        return 1;
    }
    if (!setUpSnake()) {
        game.stop();
        return 1;
    }
    game.run();
    game.stop();
    return 0;
}
