#ifndef QV_EVENT_OUT_H
#define QV_EVENT_OUT_H

#include <quorvane/Event.h>

namespace qv {

/// Sent to an object whose move took it out of the world.
class EventOut : public Event {
public:
    EventOut();
};

}  // namespace qv

#endif
