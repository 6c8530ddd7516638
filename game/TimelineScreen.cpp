/*
 * Sorts events for timeline screens: steps go to step with the engine's count, key presses to
 * keyPressed, and the rest are left unhandled.
 */
#include "game/TimelineScreen.h"

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>

int TimelineScreen::handleEvent(const qv::Event& event) {
    if (event.getType() == qv::STEP_EVENT) {
        step(static_cast<const qv::EventStep&>(event).getStepCount());
        return 1;
    }
    if (event.getType() == qv::KEYBOARD_EVENT) {
        // The cast relies on the type check just before it.
        const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
        if (keyboard.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
            keyPressed(keyboard.getKey());
        }
    }
    return 0;
}
