#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SystemFont.h>

#include "Ship.h"

int main() {
    qv::GraphicsManager::instance().setWindowTitle("My game");
    qv::GraphicsManager::instance().setFontFile(qv::SystemFont::path());  // DejaVu Sans Mono Bold
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0) return 1;  // no display or no font: quorvane.log and stderr say why
    qv::ResourceManager::instance().loadSprite("ship.txt", "ship");
    new Ship();  // the world owns it from here
    game.run();  // 33 ms frames until the game-over flag; F11, F12, M included
    game.stop();
}
