#ifndef QV_EVENT_STEP_H
#define QV_EVENT_STEP_H

#include <quorvane/Event.h>

namespace qv {

// Sent to every active object once per frame.
class EventStep : public Event {
public:
    explicit EventStep(int stepCount);
    int getStepCount() const { return stepCount; }

private:
    int stepCount;
};

}  // namespace qv

#endif
