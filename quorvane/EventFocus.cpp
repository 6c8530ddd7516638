/*
 * Uses one type, FOCUS_EVENT, for both directions; the flag tells them apart.
 */
#include <quorvane/EventFocus.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventFocus::EventFocus(bool gainedFocus) : gained(gainedFocus) { setType(FOCUS_EVENT); }

}  // namespace qv
