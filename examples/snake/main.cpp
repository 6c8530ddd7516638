// Snake on the installed Quorvane engine: a title screen, a walled field,
// an apple at a time, a score and a game-over screen. It reads its data
// (sprites/, sounds/, qv-font.ttf) from the folder it runs in.
#include <cstdlib>
#include <ctime>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputStack.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>

#include "SnakePad.h"
#include "TitleScreen.h"

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    qv::GraphicsManager::instance().setWindowTitle("Quorvane Snake");
    // Few lines, each wanted at once by whoever watches the log.
    qv::LogManager::instance().setFlushEachLine(true);
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0) {
        return 1;
    }
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    const bool loaded = resources.loadSprite("sprites/title-spr.txt", "title") == 0 &&
                        resources.loadSprite("sprites/gameover-spr.txt", "gameover") == 0 &&
                        resources.loadSprite("sprites/apple-spr.txt", "apple") == 0 &&
                        resources.loadSound("sounds/bite.wav", "bite") == 0;
    if (!loaded) {
        qv::LogManager::instance().write("snake: data missing, see the lines above");
        game.stop();
        return 1;
    }
    game.input().gamepad().setBindings(snakePadBindings(), SNAKE_PAD_DEAD_ZONE);
    new TitleScreen();
    game.run();
    game.stop();
    return 0;
}
