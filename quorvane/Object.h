#ifndef QV_OBJECT_H
#define QV_OBJECT_H

#include <string>

#include <quorvane/Box.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>

namespace qv {

class Event;
class Sprite;

/// Everything in the world. Always created with new; the world manager owns
/// it and is the only one to delete it (after queueDelete, or at stop).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// 1 when handled, 0 when not.
    virtual int handleEvent(const Event& event);
    /// Draws the current sprite frame and advances the animation.
    virtual void draw();

    /// The object's unique id.
    int getId() const { return id; }
    /// The type games use to tell their objects apart.
    ///@{
    const std::string& getType() const { return type; }
    void setType(std::string newType);
    ///@}

    /// Where the object is, where it heads and how fast.
    ///@{
    Vec2 getPosition() const { return position; }
    void setPosition(Vec2 newPosition) { position = newPosition; }
    Vec2 getDirection() const { return direction; }
    void setDirection(Vec2 newDirection) { direction = newDirection; }
    float getSpeed() const { return speed; }
    void setSpeed(float newSpeed) { speed = newSpeed; }
    Vec2 getVelocity() const { return direction * speed; }
    ///@}
    /// Speed becomes the length of v and direction its unit vector; a zero
    /// vector keeps the old direction.
    void setVelocity(Vec2 velocity);

    /// The drawing layer; higher layers are drawn over lower ones.
    ///@{
    int getLayer() const { return layer; }
    void setLayer(int newLayer) { layer = newLayer; }
    ///@}
    /// How the object meets others.
    ///@{
    SolidMode getSolidMode() const { return solidMode; }
    void setSolidMode(SolidMode mode) { solidMode = mode; }
    bool isSolid() const { return solidMode == SolidMode::Hard || solidMode == SolidMode::Soft; }
    ///@}

    /// The sprite shown; null when none.
    Sprite* getSprite() const { return sprite; }
    /// With sizeBox the box takes the sprite's extents (centred when the
    /// object is). A null sprite is ignored: the object keeps what it had.
    void setSprite(Sprite* newSprite, bool sizeBox = true);
    /// True when drawn around its position.
    bool isCentered() const { return spriteCentered; }
    /// Draw from the top-left corner instead of the centre.
    void uncenter();
    /// The frame shown, and how many steps each frame stays.
    ///@{
    int getSpriteIndex() const { return spriteIndex; }
    void setSpriteIndex(int index) { spriteIndex = index; }
    int getAnimationDelay() const { return animationDelay; }
    void setAnimationDelay(int delay) { animationDelay = delay; }
    ///@}

    /// The collision box, relative to the position.
    ///@{
    Box getBox() const { return box; }
    void setBox(Box newBox) { box = newBox; }
    ///@}
    /// The box placed at the object's position (or at where).
    ///@{
    Box getWorldBox() const;
    Box getWorldBox(Vec2 where) const;
    ///@}

    /// The room the object belongs to; -1 for every room.
    ///@{
    int getRoomNumber() const { return roomNumber; }
    void setRoomNumber(int room) { roomNumber = room; }
    ///@}
    /// True while the object is in the current room (and not queued for deletion).
    bool isActive() const { return active; }
    /// True from queueDelete on: the object is out of play (no events,
    /// collisions, movement or drawing) until the next update deletes it.
    bool isQueuedForDeletion() const { return queuedForDeletion; }

    /// An object that runs while the world is paused (a pause box) still
    /// hears events and animates; the others stand still until it goes on.
    bool runsWhilePaused() const { return pauseProof; }
    /// Lets the object run while the world is paused.
    void setRunsWhilePaused(bool flag) { pauseProof = flag; }

private:
    // The world manager keeps the active and deletion flags as it moves the
    // object between its arrays.
    friend class WorldManager;

    Vec2 direction;
    float speed = 0.0f;
    int id;
    std::string type = "Object";
    Vec2 position;
    int layer = 1;
    SolidMode solidMode = SolidMode::Hard;
    Sprite* sprite = nullptr;
    bool spriteCentered = true;
    int spriteIndex = 0;
    int animationDelay = 0;
    int animationCounter = 0;
    Box box{Vec2(0.0f, 0.0f), 1.0f, 1.0f};
    int roomNumber = -1;
    bool active = true;
    bool queuedForDeletion = false;
    bool pauseProof = false;
};

}  // namespace qv

#endif
