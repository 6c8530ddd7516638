/*
 * Loads the game's data, then binds the pad and opens the title screen, in that order, so a failed
 * load returns before either is done and main stops the engine.
 */
#include "SnakeSetup.h"

#include <quorvane/GameManager.h>
#include <quorvane/InputStack.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>

#include "SnakePad.h"
#include "TitleScreen.h"

bool setUpSnake() {
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    // The chain stops at the first load that does not return 0, so later files are not tried and a
    // second missing one goes unnoticed until the first is there.
    const bool loaded = resources.loadSprite("sprites/title-spr.txt", "title") == 0 &&
                        resources.loadSprite("sprites/gameover-spr.txt", "gameover") == 0 &&
                        resources.loadSprite("sprites/apple-spr.txt", "apple") == 0 &&
                        resources.loadSound("sounds/bite.wav", "bite") == 0;
    if (!loaded) {
        qv::LogManager::instance().write("snake: data missing, see the lines above");
        return false;
    }
    qv::GameManager::instance().input().gamepad().setBindings(snakePadBindings(), SNAKE_PAD_DEAD_ZONE);
    new TitleScreen();
    return true;
}
