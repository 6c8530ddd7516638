#ifndef QV_WORLD_MANAGER_H
#define QV_WORLD_MANAGER_H

#include <string>

#include <quorvane/Box.h>
#include <quorvane/Manager.h>
#include <quorvane/ObjectArray.h>

namespace qv {

class Object;

// Holds every object; deletes, moves, collides and draws them each frame,
// and parks the objects of other rooms in an inactive array.
class WorldManager : public Manager {
public:
    static WorldManager& instance();
    ~WorldManager() override;

    void stop() override;

    void insertObject(Object* object);
    void removeObject(Object* object);
    int queueDelete(Object* object);

    void update();
    void draw();

    // 0 when moved, -1 when a Hard object blocked a Hard mover.
    int moveObject(Object* object, Vec2 where);
    ObjectArray collisionsAt(const Object* object, Vec2 where) const;
    ObjectArray objectsOfType(const std::string& type) const;
    void toggleActive(Object* object);
    void setRoom(int room);

    // The arrays are large: prefer the references in loops.
    const ObjectArray& activeObjects() const { return active; }
    const ObjectArray& inactiveObjects() const { return inactive; }
    ObjectArray getActiveObjects() const { return active; }
    ObjectArray getInactiveObjects() const { return inactive; }
    // Queues every object of both arrays for deletion.
    void queueDeleteAll();

    Box getBoundary() const { return boundary; }
    void setBoundary(Box box) { boundary = box; }
    Box getView() const { return view; }
    void setView(Box box) { view = box; }
    int getCurrentRoom() const { return currentRoom; }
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
