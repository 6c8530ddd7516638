/*
 * Shows the final score and the key hints under the "gameover" sprite. The score is copied in at
 * construction, so the screen does not depend on the finished game's objects; key handling is
 * inherited from MenuScreen.
 */
#include "GameOverScreen.h"

#include <string>

#include <quorvane/Color.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/LogManager.h>
#include <quorvane/Vec2.h>

GameOverScreen::GameOverScreen(int finalScore) : MenuScreen("gameover"), score(finalScore) {
    setType("GameOverScreen");
    qv::LogManager::instance().write("snake: game over, score %d", score);
}

void GameOverScreen::draw() {
    qv::Object::draw();
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    graphics.drawString(qv::Justification::Center, qv::Color::White, qv::Vec2(40, 14),
                        "Score: " + std::to_string(score));
    graphics.drawString(qv::Justification::Center, qv::Color::Yellow, qv::Vec2(40, 18), "ENTER: again");
    graphics.drawString(qv::Justification::Center, qv::Color::Yellow, qv::Vec2(40, 19), "Q: quit");
}
