/*
 * Keeps a record of the events an object receives and lets a test react to them. handleEvent
 * writes the record first and runs onEvent after, so an action already finds its own event in
 * types. The value returned is the one fixed at construction, whatever the action did.
 */
#include "support/RecordingObject.h"

#include <algorithm>
#include <utility>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventCollision.h>

namespace qvtest {

RecordingObject::RecordingObject(int answer) : answer(answer) {}

RecordingObject::~RecordingObject() {
    if (destroyed != nullptr) {
        *destroyed = true;
    }
}

int RecordingObject::handleEvent(const qv::Event& event) {
    types.push_back(event.getType());
    if (event.getType() == qv::COLLISION_EVENT) {
        const auto& collision = static_cast<const qv::EventCollision&>(event);
        // This object may be either party of the collision, so the one that is not this object is
        // kept.
        collidedWith.push_back(collision.getObject1() == this ? collision.getObject2() : collision.getObject1());
    }
    if (onEvent) {
        onEvent(event);
    }
    return answer;
}

int RecordingObject::count(const std::string& type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

RecordingObject* listenFor(const std::string& type, std::function<void(const qv::Event&)> action) {
    auto* listener = new RecordingObject;
    listener->onEvent = [type, action = std::move(action)](const qv::Event& event) {
        if (event.getType() == type) {
            action(event);
        }
    };
    return listener;
}

}  // namespace qvtest
