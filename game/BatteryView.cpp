/*
 * Steps lower the level by one every 25th step and also choose its colour; charging events raise
 * it, so a charge shows in the colour at the next step. The base view gets each event first, and
 * its 1 ends the handling.
 */
#include "game/BatteryView.h"

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/ViewLocation.h>
#include "game/ChargeEvent.h"

BatteryView::BatteryView() {
    setLocation(qv::ViewLocation::TopRight);
    setCaption("Battery Level");
    setColor(qv::Color::White);
    setValue(100);
}

int BatteryView::handleEvent(const qv::Event& event) {
    if (qv::ViewObject::handleEvent(event) == 1) {
        return 1;
    }

    if (event.getType() == qv::STEP_EVENT) {
        const auto& step = static_cast<const qv::EventStep&>(event);
        if (step.getStepCount() % 25 == 0 && getValue() > 0) {
            setValue(getValue() - 1);
        }
        const int level = getValue();
        if (level >= 50) {
            setColor(qv::Color::White);
        } else if (level >= 25) {
            setColor(qv::Color::Yellow);
        } else {
            setColor(qv::Color::Red);
        }
        return 1;
    }

    if (event.getType() == CHARGE_EVENT) {
        if (getValue() >= 100) {
            return 0;
        }
        // One unit every third frame, two on the frames that also fall on
        // a drain step, so charging outpaces the drain.
        const int n = qv::GameManager::instance().getStepCount();
        // Held over counts 1 to 75, charging adds 26 (25 multiples of three, the one at 75 worth
        // two) against a drain of 3.
        if (n % 3 == 0) {
            setValue(getValue() + (n % 25 == 0 ? 2 : 1));
        }
        return 1;
    }

    return 0;
}
