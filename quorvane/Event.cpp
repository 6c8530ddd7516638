/*
 * Starts an event as UNDEFINED_EVENT; derived constructors then replace it through setType.
 */
#include <quorvane/Event.h>

#include <utility>

#include <quorvane/EngineConstants.h>

namespace qv {

Event::Event() : type(UNDEFINED_EVENT) {}

Event::~Event() = default;

void Event::setType(std::string newType) { type = std::move(newType); }

}  // namespace qv
