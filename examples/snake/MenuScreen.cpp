/*
 * Shows a labelled sprite and waits for a key press: Q sets the game-over flag, Return replaces
 * the screen with a new Snake.
 */
#include "MenuScreen.h"

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>

#include "Snake.h"

MenuScreen::MenuScreen(const std::string& spriteLabel) {
    setSolidMode(qv::SolidMode::Passable);
    setPosition(qv::Vec2(40, 9));
    setSprite(qv::ResourceManager::instance().findSprite(spriteLabel));
}

int MenuScreen::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& key = static_cast<const qv::EventKeyboard&>(event);
    // Other key actions are consumed without effect, so a held key does not start a second game.
    if (key.getKeyboardAction() != qv::KeyboardAction::KeyPressed) {
        return 1;
    }
    if (key.getKey() == qv::KeyCode::Q) {
        qv::GameManager::instance().setGameOver();
    } else if (key.getKey() == qv::KeyCode::Return) {
        // Deletion is queued because this handler is still running on the object.
        qv::WorldManager::instance().queueDelete(this);
        new Snake();
    }
    return 1;
}
