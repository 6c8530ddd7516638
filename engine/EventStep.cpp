/*
 * Tags the event as STEP_EVENT and stores the given count.
 */
#include "engine/EventStep.h"

#include "engine/EngineConstants.h"

namespace qv {

EventStep::EventStep(int stepCount) : stepCount(stepCount) { setType(STEP_EVENT); }

}  // namespace qv
