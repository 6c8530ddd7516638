/*
 * Sets only the type; action and button stay undefined until set.
 */
#include <quorvane/EventMouse.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventMouse::EventMouse() { setType(MOUSE_EVENT); }

}  // namespace qv
