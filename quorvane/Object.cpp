/*
 * Ties an object's life to the world: the constructor registers it with WorldManager and the
 * destructor takes it out. The rest keeps its motion, sprite and box. Drawing also steps the
 * animation, so its pace follows the number of draw calls.
 */
#include <quorvane/Object.h>

#include <utility>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>

namespace qv {

namespace {
int nextId = 0;
}  // namespace

Object::Object() : id(nextId++) { WorldManager::instance().insertObject(this); }

Object::~Object() { WorldManager::instance().removeObject(this); }

int Object::handleEvent(const Event&) { return 0; }

void Object::setType(std::string newType) { type = std::move(newType); }

void Object::setVelocity(Vec2 velocity) {
    speed = velocity.length();
    // A zero length cannot be divided by. (3, 4) gives speed 5 and direction (0.6, 0.8).
    if (speed > 0.0f) {
        direction = Vec2(velocity.x / speed, velocity.y / speed);
    }
}

void Object::setSprite(Sprite* newSprite, bool sizeBox) {
    if (newSprite == nullptr) {
        return;
    }
    sprite = newSprite;
    if (sizeBox) {
        const float width = static_cast<float>(sprite->getWidth());
        const float height = static_cast<float>(sprite->getHeight());
        box.setWidth(width);
        box.setHeight(height);
        if (spriteCentered) {
            // Half the size back from the position: a 4 by 2 sprite gets the origin (-2, -1).
            box.setOrigin(Vec2(-width * 0.5f, -height * 0.5f));
        }
    }
}

void Object::uncenter() {
    spriteCentered = false;
    box.setOrigin(Vec2(0.0f, 0.0f));
}

Box Object::getWorldBox() const { return getWorldBox(position); }

Box Object::getWorldBox(Vec2 where) const {
    return Box(box.getOrigin() + where, box.getWidth(), box.getHeight());
}

void Object::draw() {
    if (sprite == nullptr) {
        return;
    }
    GraphicsManager::instance().drawFrame(spriteCentered, sprite->getColor(), position,
                                          sprite->frameAt(spriteIndex));
    if (animationDelay == 0 || (GameManager::instance().isPaused() && !pauseProof)) {
        return;
    }
    // With a delay of 3 the counter reaches 3 on the third draw, which moves on one frame; past
    // the last frame it wraps to 0.
    if (++animationCounter >= animationDelay) {
        animationCounter = 0;
        if (++spriteIndex >= sprite->getFrameCount()) {
            spriteIndex = 0;
        }
    }
}

}  // namespace qv
