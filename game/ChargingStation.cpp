#include "game/ChargingStation.h"

#include <cmath>

#include "engine/EngineConstants.h"
#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/ObjectArray.h"
#include "engine/WorldManager.h"
#include "game/ChargeEvent.h"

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
    if (keyboard.getKey() != qv::KeyCode::C || keyboard.getKeyboardAction() != qv::KeyboardAction::KeyDown) {
        return 1;
    }

    // A copy: the charge is broadcast while we walk.
    const qv::ObjectArray objects = qv::WorldManager::instance().getActiveObjects();
    const qv::Vec2 here = getPosition();
    for (int i = 0; i < objects.getCount(); ++i) {
        const qv::Object* object = objects[i];
        if (object->getType() != "Player" || !object->isActive()) {
            continue;
        }
        const qv::Vec2 there = object->getPosition();
        const int dx = static_cast<int>(std::fabs(there.x - here.x));
        const int dy = static_cast<int>(std::fabs(there.y - here.y));
        if (dx <= 10 && dy < 5) {
            const ChargeEvent charge;
            qv::GameManager::instance().broadcast(charge);
        }
    }
    return 1;
}
