/*
 * Lets the player disappear into a piece of furniture and come out again with the key for hiding.
 * handleEvent() hands each press to toggleHiding(), which goes by the occupied flag. The
 * furniture's look, the player's place among the active objects and the flag change together
 * there; changing one alone would leave them out of step.
 */
#include "game/HidingPlace.h"

#include <cmath>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "game/KeyBindings.h"
#include "game/Player.h"

namespace {

constexpr const char* POOL_TABLE = "pooltable";
constexpr const char* POOL_TABLE_COVERED = "pooltablehid";

}  // namespace

HidingPlace::HidingPlace() : player(nullptr) {
    setType("HidingPlace");
    // The level builds the player first, so it is there to be found.
    player = Player::findActive();
}

int HidingPlace::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
    // Only the press counts, since each call to toggleHiding() undoes the one before.
    if (KeyBindings::inForce().means(PlayAction::Hide, keyboard) &&
        keyboard.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
        toggleHiding();
    }
    return 1;
}

void HidingPlace::toggleHiding() {
    qv::WorldManager& world = qv::WorldManager::instance();
    // Leaving comes first and needs no reach test.
    if (occupied) {
        showFree();
        world.toggleActive(player);
        occupied = false;
        return;
    }
    if (inReach()) {
        showOccupied();
        // A toggle, not a hide: with two free places in reach the second
        // one brings the player straight back out.
        world.toggleActive(player);
        occupied = true;
        return;
    }
    qv::LogManager::instance().write("There's nowhere to hide");
}

bool HidingPlace::inReach() const {
    const qv::Sprite* sprite = getSprite();
    if (sprite == nullptr) {
        return false;
    }
    const qv::Vec2 here = getPosition();
    const qv::Vec2 there = player->getPosition();
    const float dx = std::fabs(there.x - here.x);
    const float dy = std::fabs(there.y - here.y);
    const int halfWidth = sprite->getWidth() / 2;
    const int halfHeight = sprite->getHeight() / 2;
    // The sideways limit is exclusive, the vertical one inclusive. A sprite 9 wide and 4 high has
    // halves 4 and 2, so dx must be below 8 and dy at most 4.
    return dx < static_cast<float>(halfWidth + 4) && dy <= static_cast<float>(halfHeight + 2);
}

void HidingPlace::showOccupied() {
    // inReach() has already refused a missing sprite, so there is no null test here.
    qv::Sprite* sprite = getSprite();
    if (sprite->getLabel() == POOL_TABLE) {
        setSprite(qv::ResourceManager::instance().findSprite(POOL_TABLE_COVERED), true);
    } else {
        // The colour belongs to the shared sprite: every object drawn
        // with it turns red too.
        sprite->setColor(qv::Color::Red);
    }
}

void HidingPlace::showFree() {
    qv::Sprite* sprite = getSprite();
    if (sprite == nullptr) {
        return;
    }
    // The label of the sprite now shown tells which change showOccupied() made, so nothing else
    // has to be remembered.
    if (sprite->getLabel() == POOL_TABLE_COVERED) {
        setSprite(qv::ResourceManager::instance().findSprite(POOL_TABLE), true);
    } else {
        sprite->setColor(qv::Color::Yellow);
    }
}
