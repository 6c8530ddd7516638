/*
 * Tags the event as FOCUS_EVENT and stores the gained flag.
 */
#include "engine/EventFocus.h"

#include "engine/EngineConstants.h"

namespace qv {

EventFocus::EventFocus(bool gainedFocus) : gained(gainedFocus) { setType(FOCUS_EVENT); }

}  // namespace qv
