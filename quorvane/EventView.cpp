/*
 * Both constructors stamp the type VIEW_EVENT; a default-built event has an empty tag, value 0 and
 * no delta until its setters run.
 */
#include <quorvane/EventView.h>

#include <utility>

#include <quorvane/EngineConstants.h>

namespace qv {

EventView::EventView() { setType(VIEW_EVENT); }

EventView::EventView(std::string tag, int value, bool delta) : tag(std::move(tag)), value(value), delta(delta) {
    setType(VIEW_EVENT);
}

void EventView::setTag(std::string newTag) { tag = std::move(newTag); }

}  // namespace qv
