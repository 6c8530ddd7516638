/*
 * Gives the event its OUT_EVENT type as it is constructed.
 */
#include "engine/EventOut.h"

#include "engine/EngineConstants.h"

namespace qv {

EventOut::EventOut() { setType(OUT_EVENT); }

}  // namespace qv
