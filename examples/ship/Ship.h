#ifndef MYGAME_SHIP_H
#define MYGAME_SHIP_H

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include <quorvane/Object.h>
#include <quorvane/ResourceManager.h>

// The sprite "ship", moved a cell each frame an arrow key is held; Escape
// ends the game.
class Ship : public qv::Object {
public:
    Ship() {
        setSprite(qv::ResourceManager::instance().findSprite("ship"));  // null: not drawn
        setAnimationDelay(15);  // frames between the sprite's frames
        setPosition(qv::Vec2(40, 15));
    }
    int handleEvent(const qv::Event& event) override {
        if (event.getType() != qv::KEYBOARD_EVENT) return 0;
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        if (key.getKeyboardAction() != qv::KeyboardAction::KeyDown) return 1;  // held, each frame
        qv::Vec2 at = getPosition();
        if (key.getKey() == qv::KeyCode::ArrowLeft) at.x -= 1;
        if (key.getKey() == qv::KeyCode::ArrowRight) at.x += 1;
        if (key.getKey() == qv::KeyCode::ArrowUp) at.y -= 1;
        if (key.getKey() == qv::KeyCode::ArrowDown) at.y += 1;
        if (key.getKey() == qv::KeyCode::Escape) qv::GameManager::instance().setGameOver();
        setPosition(at);
        return 1;
    }
};

#endif
