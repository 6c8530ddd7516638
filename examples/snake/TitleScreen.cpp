/*
 * Puts the how-to-play text and the two keys under whatever MenuScreen draws for "title", the
 * label setUpSnake loads the title sprite under before it makes this screen.
 */
#include "TitleScreen.h"

#include <quorvane/Color.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/LogManager.h>
#include <quorvane/Vec2.h>

TitleScreen::TitleScreen() : MenuScreen("title") {
    setType("TitleScreen");
    qv::LogManager::instance().write("snake: title screen");
}

void TitleScreen::draw() {
    // This override replaces the inherited draw, so the base's part appears only through this
    // call.
    qv::Object::draw();
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    graphics.drawString(qv::Justification::Center, qv::Color::White, qv::Vec2(40, 16),
                        "Eat the apples (*), miss the walls and your own tail.");
    graphics.drawString(qv::Justification::Center, qv::Color::White, qv::Vec2(40, 17),
                        "Arrow keys or WASD steer.");
    // The tests' SetUp looks for "ENTER: play" on the screen, so a new wording must change there
    // too.
    graphics.drawString(qv::Justification::Center, qv::Color::Yellow, qv::Vec2(40, 20), "ENTER: play");
    graphics.drawString(qv::Justification::Center, qv::Color::Yellow, qv::Vec2(40, 21), "Q: quit");
}
