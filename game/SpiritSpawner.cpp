/*
 * Keeps one ghost and toggles it in and out of play on a step schedule. Step events at the right
 * count pick a random spot around the player, move the ghost there, flip its active state and play
 * a random sound.
 */
#include "game/SpiritSpawner.h"

#include <cmath>
#include <cstdlib>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventStep.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/Player.h"
#include "game/Spirit.h"

namespace {

constexpr int SPAWN_PERIOD = 450;
constexpr int SPAWN_PHASE = 150;
constexpr double MIN_SPAWN_DISTANCE = 10.0;

}  // namespace

// Spirit looks the player up as it is made, so the Player has to exist before this.
SpiritSpawner::SpiritSpawner() : spirit(new Spirit()) {
    setPosition(qv::Vec2(2.0f, 2.0f));
    setRoomNumber(-1);
    // The ghost waits for its first appearance.
    qv::WorldManager::instance().toggleActive(spirit);
}

int SpiritSpawner::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::STEP_EVENT) {
        return 0;
    }
    const auto& step = static_cast<const qv::EventStep&>(event);
    // True at steps 150, 600, 1050 and so on.
    if (step.getStepCount() % SPAWN_PERIOD == SPAWN_PHASE) {
        spawn();
    }
    return 1;
}

void SpiritSpawner::spawn() {
    const qv::Vec2 target = spirit->getPlayer()->getPosition();
    const float px = target.x;
    const float py = target.y;
    float x = 0.0f;
    float y = 0.0f;
    double distance = 0.0;
    // Offsets run from -10 to 10 across and -6 to 6 down, redrawn while too close: (9, 5) is about
    // 10.3 away and passes, (7, 6) about 9.2 and is drawn again.
    do {
        x = px - 10.0f + static_cast<float>(std::rand() % 21);
        y = py - 6.0f + static_cast<float>(std::rand() % 13);
        const double ddx = static_cast<double>(px - x);
        const double ddy = static_cast<double>(py - y);
        distance = std::sqrt(ddx * ddx + ddy * ddy);
    } while (distance < MIN_SPAWN_DISTANCE);

    spirit->setPosition(qv::Vec2(x, y));
    spirit->setVelocity(qv::Vec2(0.0f, 0.0f));
    // Normally brings the ghost out; one still out (beside a hidden player)
    // is put away instead.
    qv::WorldManager::instance().toggleActive(spirit);

    static const char* const sounds[] = {"spawn1", "spawn2", "spawn3"};
    qv::playSound(sounds[std::rand() % 3]);
}
