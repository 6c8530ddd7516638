#include "game/Spirit.h"

#include <cmath>
#include <cstdlib>

#include <quorvane/EngineConstants.h>
#include <quorvane/Event.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/Player.h"
#include "game/ScreenFlow.h"

Spirit::Spirit() : player(nullptr) {
    setType("Spirit");
    // Drifts through walls and doors.
    setSolidMode(qv::SolidMode::Passable);
    qv::showSprite(*this, "tolvak");
    setAnimationDelay(10);
    // Under the darkness: seen only in the lit area.
    setLayer(2);
    // Follows the player from room to room.
    setRoomNumber(-1);

    player = Player::findActive();
}

int Spirit::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::STEP_EVENT) {
        return 0;
    }
    step();
    return 1;
}

float Spirit::speedFor(int keysHeld) {
    // More keys held, a faster ghost. Beyond the level's 8 keys the speed
    // stays at the top value: keeping last frame's speed would carry the
    // halving of vertical motion over and slow the ghost frame by frame.
    if (keysHeld <= 1) {
        return 0.1f;
    }
    if (keysHeld <= 3) {
        return 0.2f;
    }
    if (keysHeld <= 5) {
        return 0.3f;
    }
    return 0.4f;
}

void Spirit::step() {
    setSpeed(speedFor(player->getKeyCount()));

    if (player->isActive()) {
        player->setHaunted(true);
        steer();
    } else {
        // A hidden player cannot be seen: drift on in a straight line.
        player->setHaunted(false);
    }

    const qv::Vec2 ghost = getPosition();
    const qv::Vec2 target = player->getPosition();
    const int dx = static_cast<int>(std::fabs(target.x - ghost.x));
    const int dy = static_cast<int>(std::fabs(target.y - ghost.y));
    if (dx >= 2 || dy >= 1) {
        tickLifetime();
    } else if (player->isActive()) {
        catchPlayer();
    }
    // Beside a hidden player the appearance does not run down.
}

void Spirit::steer() {
    qv::Vec2 toward = player->getPosition() - getPosition();
    const float distance = toward.length();
    if (distance > 0.0f) {
        toward = qv::Vec2(toward.x / distance, toward.y / distance);
    }
    const float speed = getSpeed();
    setDirection(toward);
    // Half as fast up and down as sideways.
    setVelocity(qv::Vec2(toward.x * speed, toward.y * speed * 0.5f));

    const float newSpeed = getSpeed();
    qv::LogManager::instance().write("Velo: (%f,%f) Dir: (%f, %f), speed: %f",
                                     static_cast<double>(toward.x * newSpeed),
                                     static_cast<double>(toward.y * newSpeed),
                                     static_cast<double>(toward.x), static_cast<double>(toward.y),
                                     static_cast<double>(newSpeed));

    const qv::Vec2 heading = getDirection();
    if (static_cast<double>(heading.y) > 0.3) {
        qv::showSprite(*this, "tolvak");
    } else if (static_cast<double>(heading.y) < -0.3) {
        qv::showSprite(*this, "tolvak_back");
    } else if (heading.x * newSpeed > 0.0f) {
        qv::showSprite(*this, "tolvak_right");
    } else {
        qv::showSprite(*this, "tolvak_left");
    }
}

void Spirit::catchPlayer() {
    qv::WorldManager::instance().queueDeleteAll();
    qv::playSound("scream");
    ScreenFlow::openGameOverScreen();
}

void Spirit::tickLifetime() {
    --lifetimeLeft;
    if (lifetimeLeft > 0) {
        return;
    }
    lifetimeLeft = lifetime;
    player->setHaunted(false);
    qv::WorldManager::instance().toggleActive(this);
}
