#ifndef QV_EVENT_FOCUS_H
#define QV_EVENT_FOCUS_H

#include <quorvane/Event.h>

namespace qv {

/// The window lost or gained the keyboard focus: a game may pause its world
/// when the player looks away.
class EventFocus : public Event {
public:
    /// The window gained (true) or lost the focus.
    explicit EventFocus(bool gained);
    /// True when the focus came, false when it went.
    bool isGained() const { return gained; }

private:
    bool gained;
};

}  // namespace qv

#endif
