/*
 * Marks the event as OUT_EVENT, replacing the undefined type from the base.
 */
#include <quorvane/EventOut.h>

#include <quorvane/EngineConstants.h>

namespace qv {

EventOut::EventOut() { setType(OUT_EVENT); }

}  // namespace qv
