#include "game/Key.h"

#include <utility>

#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>

Key::Key() {
    setPosition(qv::Vec2(50.0f, 6.0f));
    setType("Key");
    setSprite(qv::ResourceManager::instance().findSprite("key"));
    setSolidMode(qv::SolidMode::Soft);
    // Under everything else, so the player is drawn over it.
    setLayer(0);
}

Key::~Key() = default;

void Key::setName(std::string newName) { name = std::move(newName); }
