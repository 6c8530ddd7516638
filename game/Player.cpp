/*
 * Turns key events into walking, picking up keys and giving up, and moves the player from room to
 * room. handleEvent() sorts the events: keys go to keyboard(), steps to step(), which sounds the
 * feet and refreshes the captions, and out events to out(), which picks the next room. The
 * direction is kept between key events, as presses add to it and releases take it back, while the
 * speed says whether the player walks at all. pickUpKeys() fills keys[] from the front, so the
 * slots below keyCount are the held ones and currentKey is an index into them.
 */
#include "game/Player.h"

#include <cmath>
#include <cstdlib>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/LogManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/CurrentRoomView.h"
#include "game/Key.h"
#include "game/KeyBindings.h"
#include "game/KeyView.h"
#include "game/ScreenFlow.h"

namespace {

constexpr float WALK_SPEED = 0.5f;
// Directions are never normalised: sideways walking is faster.
constexpr float VERTICAL_STEP = 1.0f;
constexpr float HORIZONTAL_STEP = 1.5f;
constexpr int FOOTSTEP_INTERVAL = 16;
// Both limits are exclusive: a key 5.9 columns and 2.9 rows away is within reach, one 6 columns or
// 3 rows away is not.
constexpr int PICK_UP_REACH_X = 6;
constexpr int PICK_UP_REACH_Y = 3;
// step() draws its index with rand() % 4, so the 4 there has to follow the length of this list.
constexpr const char* FOOTSTEP_SOUNDS[] = {"foot1", "foot2", "foot3", "foot4"};

// The Player takes the room first, so the world keeps it active.
void changeRoom(qv::Object& player, int room) {
    // out() also comes here with the room unchanged, when an edge leads nowhere; the world's room
    // is then left as it is.
    if (room == player.getRoomNumber()) {
        return;
    }
    player.setRoomNumber(room);
    qv::WorldManager::instance().setRoom(room);
}

// Out through the front desk's top edge: the game is won.
void escape() {
    // Deletion is queued before the new screen opens, so that the screen is not there yet to be
    // queued with the rest. giveUp() keeps the same order.
    qv::WorldManager::instance().queueDeleteAll();
    ScreenFlow::openWinningScreen();
}

}  // namespace

Player* Player::findActive() {
    // The cast below goes by the type name alone, so no other class may call itself "Player".
    const qv::ObjectArray players = qv::WorldManager::instance().objectsOfType("Player");
    return players.isEmpty() ? nullptr : static_cast<Player*>(players[0]);
}

Player::Player() {
    setType("Player");
    qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("player");
    if (sprite == nullptr) {
        qv::LogManager::instance().write("Hero::Hero(): Warning! Sprite '%s' not found", "player");
    } else {
        setSprite(sprite);
        setAnimationDelay(8);
    }
    setPosition(qv::Vec2(5.0f, 5.0f));
    setLayer(3);

    // The Player keeps bare pointers to its views and never deletes them itself. updateHud() uses
    // keyView and roomView without a null test, so both have to last as long as the Player gets
    // steps.
    batteryView = new BatteryView();
    keyView = new KeyView();
    roomView = new CurrentRoomView();
}

void Player::giveUp() {
    qv::WorldManager::instance().queueDeleteAll();
    ScreenFlow::openStartScreen();
}

std::string Player::getHeldKey(int index) const {
    if (index < 0 || index >= keyCount) {
        return std::string();
    }
    return keys[index];
}

int Player::handleEvent(const qv::Event& event) {
    const std::string& type = event.getType();
    if (type == qv::KEYBOARD_EVENT) {
        keyboard(static_cast<const qv::EventKeyboard&>(event));
        return 1;
    }
    if (type == qv::STEP_EVENT) {
        step(static_cast<const qv::EventStep&>(event));
        return 1;
    }
    if (type == qv::OUT_EVENT) {
        out();
        qv::LogManager::instance().write("Called Out");
        return 1;
    }
    return 0;
}

void Player::keyboard(const qv::EventKeyboard& event) {
    const KeyBindings& keys = KeyBindings::inForce();
    const qv::KeyboardAction action = event.getKeyboardAction();
    // A working copy: changes to d count only once setDirection() has taken them. Held keys add up
    // in it: Up gives (0, -1), Right as well gives (1.5, -1), and letting go of Up leaves (1.5,
    // 0).
    qv::Vec2 d = getDirection();
    // Holds d by reference, so it sees the change made just before the call. With two keys held,
    // the one pressed last chooses the sprite.
    const auto walk = [this, &d](const char* sprite) {
        setDirection(d);
        setSpeed(WALK_SPEED);
        qv::showSprite(*this, sprite);
    };

    if (action == qv::KeyboardAction::KeyPressed) {
        if (keys.means(PlayAction::GiveUp, event)) {
            giveUp();
        } else if (keys.means(PlayAction::WalkUp, event)) {
            d.y -= VERTICAL_STEP;
            walk("player_back");
        } else if (keys.means(PlayAction::WalkDown, event)) {
            d.y += VERTICAL_STEP;
            walk("player");
        } else if (keys.means(PlayAction::WalkLeft, event)) {
            d.x -= HORIZONTAL_STEP;
            walk("player_left");
        } else if (keys.means(PlayAction::WalkRight, event)) {
            d.x += HORIZONTAL_STEP;
            walk("player_right");
        }
    }

    if (action == qv::KeyboardAction::KeyReleased) {
        // Any release stops the walk; the KeyDown of a key still held
        // starts it again in the same input pass.
        setSpeed(0.0f);
        // A release undoes only a contribution still pointing its way.
        if (keys.means(PlayAction::WalkUp, event) && d.y < 0.0f) {
            d.y += VERTICAL_STEP;
        } else if (keys.means(PlayAction::WalkDown, event) && d.y > 0.0f) {
            d.y -= VERTICAL_STEP;
        } else if (keys.means(PlayAction::WalkLeft, event) && d.x < 0.0f) {
            d.x += HORIZONTAL_STEP;
        } else if (keys.means(PlayAction::WalkRight, event) && d.x > 0.0f) {
            d.x -= HORIZONTAL_STEP;
        }
        setDirection(d);
    }

    // Restores the speed only. The direction was built by the presses, so a key held for many
    // steps does not add to it again.
    if (action == qv::KeyboardAction::KeyDown && keys.walks(event)) {
        setSpeed(WALK_SPEED);
    }

    if (action == qv::KeyboardAction::KeyPressed && keys.means(PlayAction::Take, event)) {
        pickUpKeys();
    }

    if (action == qv::KeyboardAction::KeyPressed && keys.means(PlayAction::SwitchKey, event)) {
        // Goes round: with three keys 0, 1, 2 and back to 0. With none, 0 < -1 is false and the
        // index stays 0.
        currentKey = currentKey < keyCount - 1 ? currentKey + 1 : 0;
    }
}

// Takes every key within reach in one go, not just the nearest, until the key ring is full; the
// last one taken becomes the current key.
void Player::pickUpKeys() {
    const qv::ObjectArray objects = qv::WorldManager::instance().getActiveObjects();
    const qv::Vec2 here = getPosition();
    for (int i = 0; i < objects.getCount(); ++i) {
        qv::Object* object = objects[i];
        if (object->getType() != "Key" || !object->isActive()) {
            continue;
        }
        Key* found = static_cast<Key*>(object);
        // A key taken is only queued for deletion and can still be among the objects; the mark
        // keeps it from being taken twice.
        if (found->isTaken()) {
            continue;
        }
        const qv::Vec2 there = object->getPosition();
        const int dx = static_cast<int>(std::fabs(there.x - here.x));
        const int dy = static_cast<int>(std::fabs(there.y - here.y));
        if (dx >= PICK_UP_REACH_X || dy >= PICK_UP_REACH_Y) {
            continue;
        }
        // With the key ring full, further keys stay where they lie.
        if (keyCount >= KEY_CAPACITY) {
            return;
        }
        keys[keyCount] = found->getName();
        found->markTaken();
        qv::WorldManager::instance().queueDelete(object);
        // Set before the count goes up, so it is the new key's slot: with two keys held, the third
        // goes into slot 2 and the count becomes 3.
        currentKey = keyCount;
        ++keyCount;
        qv::LogManager::instance().write("Key: %s", keys[currentKey].c_str());
    }
}

void Player::step(const qv::EventStep& event) {
    if (getSpeed() > 0.0f && event.getStepCount() % FOOTSTEP_INTERVAL == 0) {
        qv::playSound(FOOTSTEP_SOUNDS[std::rand() % 4]);
    }
    updateHud();
}

// Runs on each step, so a change of key or room shows without anyone reporting it. With no key
// held, or no name for the room, the caption is left as it was.
void Player::updateHud() {
    if (keyCount > 0) {
        keyView->setCaption("Current Key:" + keys[currentKey]);
    }
    const char* name = roomName(getRoomNumber());
    if (name != nullptr) {
        roomView->setCaption(name);
    }
}

void Player::out() {
    qv::LogManager::instance().write("OUT METHOD: ");

    const qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    const float columns = static_cast<float>(graphics.getColumns());
    const float rows = static_cast<float>(graphics.getRows());
    const qv::Vec2 where = getPosition();
    const float x = where.x;
    const float y = where.y;
    const int room = getRoomNumber();
    // Stays the same room unless a branch below names a neighbour. The player then only comes back
    // in at the opposite side of the same room.
    int next = room;

    // The first edge that matches decides.
    if (x >= columns - 1.0f) {
        if (room == ROOM_POOL_TABLES) next = ROOM_FOOD_COURT;
        else if (room == ROOM_FOOD_COURT) next = ROOM_POOL_TABLES;
        else if (room == ROOM_DUNKIN_DONUTS) next = ROOM_FRONT_DESK;
        changeRoom(*this, next);
        setPosition(qv::Vec2(5.0f, y));
    } else if (x <= 1.0f) {
        if (room == ROOM_POOL_TABLES) next = ROOM_FOOD_COURT;
        else if (room == ROOM_FOOD_COURT) next = ROOM_POOL_TABLES;
        else if (room == ROOM_FRONT_DESK) next = ROOM_DUNKIN_DONUTS;
        changeRoom(*this, next);
        // Set in from the edge, clear of the test for the right side: with 80 columns the player
        // lands at 76, and that test begins at 79.
        setPosition(qv::Vec2(columns - 4.0f, y));
    } else if (y >= rows) {
        if (room == ROOM_POOL_TABLES) next = ROOM_FOOD_COURT;
        else if (room == ROOM_FOOD_COURT) next = ROOM_STAIRS;
        else if (room == ROOM_FRONT_DESK) next = ROOM_STAIRS;
        changeRoom(*this, next);
        setPosition(qv::Vec2(x, 2.0f));
    } else if (y < 5.0f) {
        if (room == ROOM_FRONT_DESK) {
            escape();
        } else {
            // The stairs have two ways out at the top, told apart by column: x = 60 leads to the
            // food court, x = 20 to the front desk.
            if (room == ROOM_POOL_TABLES) next = ROOM_FOOD_COURT;
            else if (room == ROOM_FOOD_COURT) next = ROOM_STAIRS;
            else if (room == ROOM_STAIRS) next = x >= 56.0f ? ROOM_FOOD_COURT : ROOM_FRONT_DESK;
            changeRoom(*this, next);
        }
        // Runs after escape() too, so this Player must still exist then: its deletion may only be
        // queued, not done at once.
        setPosition(qv::Vec2(x, rows - 1.0f));
    }
}
