#ifndef QV_EVENT_STEP_H
#define QV_EVENT_STEP_H

#include <quorvane/Event.h>

namespace qv {

/// Sent to every active object once per frame.
class EventStep : public Event {
public:
    /// The step event of that step.
    explicit EventStep(int stepCount);
    /// Steps the world has taken; paused frames take none.
    int getStepCount() const { return stepCount; }

private:
    int stepCount;
};

}  // namespace qv

#endif
