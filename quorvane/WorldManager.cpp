/*
 * Runs the world's frame over two arrays of objects, active and inactive, and a list of those
 * waiting to be deleted. update() first deletes what was queued, then sends each moving object
 * through moveObject, which reports collisions before it changes the position and a departure from
 * the world after. Handlers run in the middle of these walks and may queue objects, so a queued
 * object stays in its array, is skipped by the walks, and is freed only by a later pass over the
 * deletion list.
 */
#include <quorvane/WorldManager.h>

#include <algorithm>

#include <quorvane/EventCollision.h>
#include <quorvane/EventOut.h>
#include <quorvane/GameManager.h>
#include <quorvane/Geometry.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>
#include <quorvane/Timers.h>
#include <quorvane/ViewObject.h>

namespace qv {

namespace {

// Layers 0 to 4 are drawn; an object on another layer is not drawn by draw().
constexpr int LAYER_COUNT = 5;

bool isHard(const Object* object) { return object->getSolidMode() == SolidMode::Hard; }

bool isGone(const Object* object) { return object->isQueuedForDeletion(); }

}  // namespace

WorldManager& WorldManager::instance() {
    static WorldManager manager;
    return manager;
}

WorldManager::WorldManager() { setType("WorldMananger"); }

// Objects still alive at exit go with the world.
WorldManager::~WorldManager() { destroyAll(); }

void WorldManager::stop() {
    destroyAll();
    Manager::stop();
}

void WorldManager::destroyAll() {
    // Walks a copy, because each destructor takes its object out of the live array and would shift
    // the ones still to come.
    const ObjectArray activeCopy = active;
    for (int i = 0; i < activeCopy.getCount(); ++i) {
        delete activeCopy[i];
    }
    const ObjectArray inactiveCopy = inactive;
    for (int i = 0; i < inactiveCopy.getCount(); ++i) {
        delete inactiveCopy[i];
    }
    // Queued objects also stood in one of the two arrays, so they are deleted already; only their
    // pointers are left to drop.
    deletions.clear();
}

void WorldManager::insertObject(Object* object) { active.add(object); }

void WorldManager::removeObject(Object* object) {
    if (isGone(object)) {
        deletions.remove(object);
        // queueDelete cleared the active flag, so it no longer tells which array holds the object.
        // A result other than 0 means it was not in this one.
        if (active.remove(object) != 0) {
            inactive.remove(object);
        }
    } else if (object->isActive()) {
        active.remove(object);
    } else {
        inactive.remove(object);
    }
    // Keeps the view from following a pointer to an object that is gone.
    if (object == followedObject) {
        followedObject = nullptr;
    }
    Timers::instance().cancelOwnedBy(object);
}

int WorldManager::queueDelete(Object* object) {
    // A second entry in the list would delete the object twice.
    if (isGone(object)) {
        return 0;
    }
    // It keeps its place in the arrays until deleted, so that the frame's
    // walks over them go as they would have, but takes part in nothing.
    object->queuedForDeletion = true;
    object->active = false;
    deletions.add(object);
    // Cancelled now rather than at deletion, so no action runs for an object out of play.
    // cancelDelete does not bring these timers back.
    Timers::instance().cancelOwnedBy(object);
    return 0;
}

int WorldManager::cancelDelete(Object* object) {
    if (!isGone(object)) {
        return -1;
    }
    deletions.remove(object);
    object->queuedForDeletion = false;
    // The arrays kept its place, and setRoom moved it as it would any other.
    object->active = active.contains(object);
    return 0;
}

void WorldManager::queueDeleteAll() {
    const ObjectArray activeCopy = active;
    for (int i = 0; i < activeCopy.getCount(); ++i) {
        queueDelete(activeCopy[i]);
    }
    const ObjectArray inactiveCopy = inactive;
    for (int i = 0; i < inactiveCopy.getCount(); ++i) {
        queueDelete(inactiveCopy[i]);
    }
}

void WorldManager::update() {
    // Each destructor takes its object off the list; one may queue more,
    // deleted in the same pass.
    while (!deletions.isEmpty()) {
        const ObjectArray queued = deletions;
        for (int i = 0; i < queued.getCount(); ++i) {
            delete queued[i];
        }
    }
    // Tested after the deletions, so queued objects go even while the game is paused.
    if (GameManager::instance().isPaused()) {
        return;
    }

    // Walks the live array: handlers may add or remove objects on the way.
    for (int i = 0; i < active.getCount(); ++i) {
        Object* object = active[i];
        if (isGone(object)) {
            continue;
        }
        const Vec2 position = object->getPosition();
        // One step of velocity: from (10, 5) with direction (1, 0) and speed 0.5 to (10.5, 5). An
        // object that stays put skips moveObject, so it meets others only when they move into it.
        const Vec2 next = position + object->getDirection() * object->getSpeed();
        // Written so that a NaN component counts as a change.
        if (!(next.x == position.x) || !(next.y == position.y)) {
            moveObject(object, next);
        }
    }
}

ObjectArray WorldManager::collisionsAt(const Object* object, Vec2 where) const {
    ObjectArray found;
    // Only the mover's box is placed at where; the others are tested where they stand.
    const Box placed = object->getWorldBox(where);
    for (int i = 0; i < active.getCount(); ++i) {
        Object* other = active[i];
        if (other->getId() == object->getId() || !other->isSolid() || isGone(other)) {
            continue;
        }
        if (boxesOverlap(placed, other->getWorldBox())) {
            found.add(other);
        }
    }
    return found;
}

int WorldManager::moveObject(Object* object, Vec2 where) {
    if (isGone(object)) {
        return -1;
    }
    if (object->isSolid()) {
        // Found once, before any handler runs: an object that a handler moves away still gets its
        // collision.
        const ObjectArray hits = collisionsAt(object, where);
        bool blocked = false;
        for (int i = 0; i < hits.getCount(); ++i) {
            Object* other = hits[i];
            // A handler of an earlier collision of this move may have
            // deleted it. The other party still hears of the collision that
            // made the mover delete itself (a shot hitting its target).
            if (isGone(other)) {
                continue;
            }
            const EventCollision collision(object, other, where);
            object->handleEvent(collision);
            other->handleEvent(collision);
            // Tested only after both parties have heard. The remaining hits are then skipped and
            // the move is dropped.
            if (isGone(object)) {
                return -1;
            }
            // Solidity is read after the handlers, so a change they make decides whether this hit
            // blocks. The loop goes on when blocked, so the other hits are still reported.
            if (isHard(object) && isHard(other)) {
                blocked = true;
            }
        }
        if (blocked) {
            return -1;
        }
    }

    // Read after the collision handlers, which may have changed the position themselves.
    const Vec2 old = object->getPosition();
    object->setPosition(where);

    const GraphicsManager& graphics = GraphicsManager::instance();
    const float columns = static_cast<float>(graphics.getColumns());
    const float rows = static_cast<float>(graphics.getRows());
    const bool wasInside = old.x >= 0.0f && old.x <= columns && old.y >= 0.0f && old.y <= rows;
    const bool isOutside = where.x < 0.0f || where.x > boundary.getWidth() || where.y < 0.0f ||
                           where.y > boundary.getHeight();
    // Only the crossing counts, and the edge is still inside: with a grid and a world 80 wide,
    // going from x = 80 to 80.5 sends the event, going on from 80.5 does not.
    if (wasInside && isOutside) {
        LogManager::instance().write("Called Out");
        const EventOut out;
        object->handleEvent(out);
    }

    if (object == followedObject) {
        moveView(object);
    }
    // Also 0 when the handler of EventOut queued the mover for deletion, since it has moved by
    // then.
    return 0;
}

// Centres the view on the object, then keeps it within the world. With a view 80 wide in a world
// of 200, an object at 190 gives 150, pulled back to 120; one at 10 gives -30, raised to 0. The
// limit at 0 comes last, so a world smaller than the view shows from its origin.
void WorldManager::moveView(const Object* object) {
    const Vec2 position = object->getPosition();
    float x = position.x - view.getWidth() * 0.5f;
    if (view.getWidth() + x > boundary.getWidth()) {
        x = boundary.getWidth() - view.getWidth();
    }
    float y = position.y - view.getHeight() * 0.5f;
    if (view.getHeight() + y > boundary.getHeight()) {
        y = boundary.getHeight() - view.getHeight();
    }
    view.setOrigin(Vec2(std::max(0.0f, x), std::max(0.0f, y)));
}

ObjectArray WorldManager::objectsOfType(const std::string& type) const {
    ObjectArray found;
    for (int i = 0; i < active.getCount(); ++i) {
        if (active[i]->getType() == type && !isGone(active[i])) {
            found.add(active[i]);
        }
    }
    return found;
}

void WorldManager::toggleActive(Object* object) {
    // Moved between the arrays as any other (a room change goes on as it
    // would have), but never woken.
    if (isGone(object)) {
        // remove gives 0 when it found the object, which then goes to the other array.
        if (active.remove(object) == 0) {
            inactive.add(object);
        } else if (inactive.remove(object) == 0) {
            active.add(object);
        }
        return;
    }
    if (object->isActive()) {
        active.remove(object);
        object->active = false;
        inactive.add(object);
    } else {
        inactive.remove(object);
        object->active = true;
        active.add(object);
    }
}

void WorldManager::setRoom(int room) {
    currentRoom = room;
    // The index advances only past objects that stay: toggleActive takes the others out of this
    // array, so the same index is looked at again.
    for (int i = 0; i < inactive.getCount();) {
        Object* object = inactive[i];
        if (object->getRoomNumber() == room) {
            toggleActive(object);
        } else {
            ++i;
        }
    }
    for (int i = 0; i < active.getCount();) {
        Object* object = active[i];
        const int objectRoom = object->getRoomNumber();
        // Room -1 belongs to every room and stays active. Objects woken by the loop above match
        // the room, so they stay too.
        if (objectRoom != room && objectRoom != -1) {
            toggleActive(object);
        } else {
            ++i;
        }
    }
}

void WorldManager::draw() {
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        for (int i = 0; i < active.getCount(); ++i) {
            Object* object = active[i];
            if (object->getLayer() != layer || isGone(object)) {
                continue;
            }
            // A view object's position is relative to the screen, so its box in the world cannot
            // tell whether it is visible.
            if (boxesOverlap(object->getWorldBox(), view) || dynamic_cast<ViewObject*>(object) != nullptr) {
                object->draw();
            }
        }
    }
}

}  // namespace qv
