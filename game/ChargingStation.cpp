/*
 * Turns the held charge key into a broadcast ChargeEvent while the active player stands near.
 * handleEvent drops out at the first test that fails: event type, key and action, player,
 * distance. It answers 1 to every keyboard event, charged or not, and 0 to the rest.
 */
#include "game/ChargingStation.h"

#include <cmath>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include "game/ChargeEvent.h"
#include "game/KeyBindings.h"
#include "game/Player.h"

ChargingStation::ChargingStation() {
    setType("Charging");
    setPosition(qv::Vec2(40.0f, 10.0f));
}

int ChargingStation::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
    // Only a held C charges; the press itself does nothing.
    if (!KeyBindings::inForce().means(PlayAction::Charge, keyboard) ||
        keyboard.getKeyboardAction() != qv::KeyboardAction::KeyDown) {
        return 1;
    }

    // A hiding player is not active: it gets no charge.
    const Player* player = Player::findActive();
    if (player == nullptr) {
        return 1;
    }
    const qv::Vec2 here = getPosition();
    const qv::Vec2 there = player->getPosition();
    // The casts drop fractions, so a distance of 10.9 across still passes as 10, and 4.9 down as
    // 4.
    const int dx = static_cast<int>(std::fabs(there.x - here.x));
    const int dy = static_cast<int>(std::fabs(there.y - here.y));
    if (dx <= 10 && dy < 5) {
        const ChargeEvent charge;
        qv::GameManager::instance().broadcast(charge);
    }
    return 1;
}
