#ifndef QV_EVENT_COLLISION_H
#define QV_EVENT_COLLISION_H

#include <quorvane/Event.h>
#include <quorvane/Vec2.h>

namespace qv {

class Object;

/// Delivered to the moving object, then to the one it runs into.
class EventCollision : public Event {
public:
    /// Two objects that met at that position.
    EventCollision(Object* object1, Object* object2, Vec2 position);

    /// Where they met.
    Vec2 getPosition() const { return position; }
    /// The moving object and the one it met.
    ///@{
    Object* getObject1() const { return object1; }
    Object* getObject2() const { return object2; }
    ///@}

private:
    Vec2 position;
    Object* object1;
    Object* object2;
};

}  // namespace qv

#endif
