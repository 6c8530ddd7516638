/*
 * Keeps one lock flag and turns it into how solid the door is and how it looks. A press of the
 * take key goes from handleEvent to tryUnlock, which checks the active player, the distance and
 * the held keys before calling setLocked. setLocked works both ways, so an opened door can be
 * locked again through it.
 */
#include "game/Door.h"

#include <cmath>
#include <utility>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include "game/KeyBindings.h"
#include "game/Player.h"

namespace {

// Exclusive, and tested on distances cut to whole numbers: 9.9 is in reach, 10.0 is not.
constexpr int UNLOCK_REACH = 10;

struct DoorSprites {
    const char* locked;
    const char* unlocked;
};

// Each row pairs two sprite labels, and setLocked looks up one to find the other, so new door art
// needs a row here.
constexpr DoorSprites DOOR_SPRITES[] = {
    {"door_vert", "door_vert_green"},
    {"door_horiz", "door_horiz_green"},
    {"door_horiz_double", "door_horiz_double_green"},
};

}  // namespace

Door::Door(std::string name) : keyName(std::move(name)) {
    setType("Door");
    // locked is false until this call, so setLocked does not return early and the door becomes
    // Hard.
    setLocked(true);
}

void Door::setLocked(bool lock) {
    if (lock == locked) {
        return;
    }
    locked = lock;
    const qv::Sprite* current = getSprite();
    if (lock) {
        setSolidMode(qv::SolidMode::Hard);
    } else {
        setSolidMode(current != nullptr ? qv::SolidMode::Soft : qv::SolidMode::Passable);
    }
    if (current == nullptr) {
        return;
    }
    // Only the door sprites have a counterpart; any other art stays as it is.
    const std::string& label = current->getLabel();
    for (const DoorSprites& pair : DOOR_SPRITES) {
        const char* from = lock ? pair.unlocked : pair.locked;
        const char* to = lock ? pair.locked : pair.unlocked;
        if (label == from) {
            setSprite(qv::ResourceManager::instance().findSprite(to));
            return;
        }
    }
}

int Door::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
    if (KeyBindings::inForce().means(PlayAction::Take, keyboard) &&
        keyboard.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
        tryUnlock();
    }
    return 1;
}

void Door::tryUnlock() {
    qv::LogManager& log = qv::LogManager::instance();
    log.write("Space event");

    // A hiding player is not among the active objects: no door opens then.
    const Player* player = Player::findActive();
    if (player == nullptr) {
        return;
    }

    const qv::Vec2 here = getPosition();
    const qv::Vec2 there = player->getPosition();
    const int dx = static_cast<int>(std::fabs(here.x - there.x));
    const int dy = static_cast<int>(std::fabs(here.y - there.y));
    if (dx >= UNLOCK_REACH || dy >= UNLOCK_REACH || !locked) {
        return;
    }

    log.write("1");
    const int count = player->getKeyCount();
    for (int i = 0; i < count; ++i) {
        log.write("2");
        // The key stays with the player, so it also opens other doors of that name.
        if (player->getHeldKey(i) == keyName) {
            log.write("3");
            qv::playSound("door");
            setLocked(false);
        }
    }
}

void Door::draw() {
    // Without a sprite the door is a bar, coloured straight from locked, so it needs no swap in
    // setLocked.
    if (getSprite() != nullptr) {
        qv::Object::draw();
        return;
    }
    qv::GraphicsManager::instance().drawChar('|', locked ? qv::Color::Red : qv::Color::Green, getPosition());
}
