/*
 * Tags the event as COLLISION_EVENT and keeps both object pointers without owning them.
 */
#include <quorvane/EventCollision.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventCollision::EventCollision(Object* object1, Object* object2, Vec2 position)
    : position(position), object1(object1), object2(object2) {
    setType(COLLISION_EVENT);
}

}  // namespace qv
