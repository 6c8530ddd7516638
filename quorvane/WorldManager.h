#ifndef QV_WORLD_MANAGER_H
#define QV_WORLD_MANAGER_H

#include <string>

#include <quorvane/Box.h>
#include <quorvane/Manager.h>
#include <quorvane/ObjectArray.h>

namespace qv {

class Object;

/// Holds every object; deletes, moves, collides and draws them each frame,
/// and parks the objects of other rooms in an inactive array.
class WorldManager : public Manager {
public:
    /// The one world manager.
    static WorldManager& instance();
    ~WorldManager() override;

    /// Deletes every object.
    void stop() override;

    /// Adds and takes out an object; the world does not delete on remove.
    ///@{
    void insertObject(Object* object);
    void removeObject(Object* object);
    ///@}
    /// Takes the object out of play at once and deletes it at the next
    /// update, once however often queued; 0. Until then it hears no events,
    /// meets nothing, is neither moved, drawn, found nor woken by setRoom
    /// (isActive() is false), though it keeps its place in the arrays.
    int queueDelete(Object* object);
    /// Takes a queued object off the deletion list and back into play, as
    /// active as its room makes it (a search trying what a move would do,
    /// then undoing it); 0, or -1 when it was not queued.
    int cancelDelete(Object* object);

    /// Deletes what was queued and, unless the game is paused, moves the
    /// active objects by their velocity through moveObject.
    void update();
    /// Draws the active objects in view (view objects always), lowest layer first.
    void draw();

    /// Moves the object to where. A solid mover first meets every active
    /// solid object its box would overlap there: each collision goes to the
    /// mover, then to the other (qv::EventCollision). Leaving the world sends
    /// the mover a qv::EventOut. 0 when moved; -1 when a Hard object blocked
    /// a Hard mover, or the mover was queued for deletion (before or by a
    /// collision), which leaves it where it was.
    int moveObject(Object* object, Vec2 where);
    /// The active solid objects that the object's box would overlap at where.
    ObjectArray collisionsAt(const Object* object, Vec2 where) const;
    /// The active objects of that type.
    ObjectArray objectsOfType(const std::string& type) const;
    /// Moves the object between the active and inactive arrays.
    void toggleActive(Object* object);
    /// Makes that room's objects, and those of every room (-1), the active ones.
    void setRoom(int room);

    /// The arrays are large: prefer the references in loops. They still
    /// hold the objects queued for deletion (Object::isQueuedForDeletion).
    const ObjectArray& activeObjects() const { return active; }
    /// The objects of the current room and of the others.
    ///@{
    const ObjectArray& inactiveObjects() const { return inactive; }
    ObjectArray getActiveObjects() const { return active; }
    ObjectArray getInactiveObjects() const { return inactive; }
    ///@}
    /// Queues every object of both arrays for deletion.
    void queueDeleteAll();

    /// The world's extent.
    ///@{
    Box getBoundary() const { return boundary; }
    void setBoundary(Box box) { boundary = box; }
    ///@}
    /// The part of the world shown on screen.
    ///@{
    Box getView() const { return view; }
    void setView(Box box) { view = box; }
    ///@}
    /// The room now played.
    int getCurrentRoom() const { return currentRoom; }
    /// The view keeps this object in sight; null to stop following.
    void setFollowedObject(Object* object) { followedObject = object; }

private:
    WorldManager();
    void destroyAll();
    void moveView(const Object* object);

    ObjectArray active;
    ObjectArray deletions;
    ObjectArray inactive;
    Box boundary;
    Box view;
    Object* followedObject = nullptr;
    int currentRoom = -1;
};

}  // namespace qv

#endif
