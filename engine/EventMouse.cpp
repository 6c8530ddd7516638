/*
 * Tags each new event as MOUSE_EVENT, which handlers can test.
 */
#include "engine/EventMouse.h"

#include "engine/EngineConstants.h"

namespace qv {

EventMouse::EventMouse() { setType(MOUSE_EVENT); }

}  // namespace qv
