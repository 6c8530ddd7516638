/*
 * Stamps the event as STEP_EVENT and stores the step count it was given.
 */
#include <quorvane/EventStep.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventStep::EventStep(int stepCount) : stepCount(stepCount) { setType(STEP_EVENT); }

}  // namespace qv
