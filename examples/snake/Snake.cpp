/*
 * Runs one game from step and key events. A key press only changes the heading; every third step
 * advance moves the head, handles growth and checks for walls, body and apple. The body is a queue
 * with the head in front, and drawing reads the same cells. A crash puts a GameOverScreen in place
 * of the snake and its score.
 */
#include "Snake.h"

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Random.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>

#include "GameOverScreen.h"
#include "ScoreView.h"

namespace {

// The field inside the walls; rows 0 to 2 hold the score in its box.
constexpr int LEFT = 1;
constexpr int RIGHT = 78;
constexpr int TOP = 4;
constexpr int BOTTOM = 28;
// At the engine's 33 ms frames this is a move about every 99 ms.
constexpr int STEPS_PER_MOVE = 3;
constexpr int START_LENGTH = 4;
constexpr int GROWTH_PER_APPLE = 2;

}  // namespace

Snake::Snake() : score(new ScoreView()) {
    setType("Snake");
    setSolidMode(qv::SolidMode::Passable);
    // Fills the cells from the head at (40, 15) to the tail at (37, 15). This must precede
    // placeApple, which avoids the body.
    for (int i = 0; i < START_LENGTH; ++i) {
        body.push_back({40 - i, 15});
    }
    placeApple();
}

int Snake::handleEvent(const qv::Event& event) {
    if (event.getType() == qv::KEYBOARD_EVENT) {
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        // W A S D by where they sit, so that every layout steers with the
        // same four keys; the arrows sit where their names say.
        if (key.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
            steer(key.getKeyPosition());
        }
        return 1;
    }
    if (event.getType() == qv::STEP_EVENT) {
        if (static_cast<const qv::EventStep&>(event).getStepCount() % STEPS_PER_MOVE == 0) {
            advance();
        }
        return 1;
    }
    return 0;
}

void Snake::steer(qv::KeyCode key) {
    Cell wanted = heading;
    switch (key) {
        case qv::KeyCode::ArrowUp: case qv::KeyCode::W: wanted = {0, -1}; break;
        case qv::KeyCode::ArrowDown: case qv::KeyCode::S: wanted = {0, 1}; break;
        case qv::KeyCode::ArrowLeft: case qv::KeyCode::A: wanted = {-1, 0}; break;
        case qv::KeyCode::ArrowRight: case qv::KeyCode::D: wanted = {1, 0}; break;
        default: return;
    }
    // Compares with the last move made, not the heading. Moving right, a quick Up then Left before
    // the next move leaves the heading up; Left would run into the neck.
    if (wanted.x != -moved.x || wanted.y != -moved.y) {
        heading = wanted;
    }
}

void Snake::advance() {
    const Cell head{body.front().x + heading.x, body.front().y + heading.y};
    moved = heading;
    if (head.x < LEFT || head.x > RIGHT || head.y < TOP || head.y > BOTTOM) {
        crash();
        return;
    }
    // The tail moves away this move unless the snake is growing.
    if (growth == 0) {
        body.pop_back();
    } else {
        --growth;
    }
    // Tested after the tail is dropped, so the head may enter the cell the tail has just left.
    if (onBody(head)) {
        crash();
        return;
    }
    body.push_front(head);
    if (head == apple) {
        score->addPoint();
        // Takes effect from the next move: a length of 4 becomes 5, then 6, as two moves keep
        // their tail.
        growth += GROWTH_PER_APPLE;
        qv::playSound("bite");
        placeApple();
    }
}

// Draws cells until one is off the body, so it relies on a free cell among the 78 x 25 = 1950 of
// the field.
void Snake::placeApple() {
    do {
        qv::Random& random = qv::Random::instance();
        const int x = random.between(LEFT, RIGHT);
        apple = {x, random.between(TOP, BOTTOM)};
    } while (onBody(apple));
}

bool Snake::onBody(Cell cell) const {
    for (const Cell& part : body) {
        if (part == cell) {
            return true;
        }
    }
    return false;
}

// Reads the score before queueing its view for deletion. The snake queues itself too, as its own
// handler is still running; advance returns right after.
void Snake::crash() {
    qv::playSound("bite");
    new GameOverScreen(score->getValue());
    qv::WorldManager& world = qv::WorldManager::instance();
    world.queueDelete(score);
    world.queueDelete(this);
}

void Snake::draw() {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    // The walls, one cell outside the field.
    for (int x = LEFT - 1; x <= RIGHT + 1; ++x) {
        graphics.drawChar('#', qv::Color::Blue, qv::Vec2(static_cast<float>(x), TOP - 1));
        graphics.drawChar('#', qv::Color::Blue, qv::Vec2(static_cast<float>(x), BOTTOM + 1));
    }
    // The corners already belong to the horizontal walls, so only rows 4 to 28 remain.
    for (int y = TOP; y <= BOTTOM; ++y) {
        graphics.drawChar('#', qv::Color::Blue, qv::Vec2(LEFT - 1, static_cast<float>(y)));
        graphics.drawChar('#', qv::Color::Blue, qv::Vec2(RIGHT + 1, static_cast<float>(y)));
    }
    const qv::Vec2 applePlace(static_cast<float>(apple.x), static_cast<float>(apple.y));
    // Without a loaded sprite the apple is still visible, as a red star.
    if (const qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("apple")) {
        graphics.drawFrame(false, sprite->getColor(), applePlace, sprite->getFrame(0));
    } else {
        graphics.drawChar('*', qv::Color::Red, applePlace);
    }
    bool head = true;
    for (const Cell& part : body) {
        graphics.drawChar(head ? '@' : 'o', qv::Color::Green,
                          qv::Vec2(static_cast<float>(part.x), static_cast<float>(part.y)));
        head = false;
    }
}
