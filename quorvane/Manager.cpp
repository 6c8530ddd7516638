#include <quorvane/Manager.h>

#include <utility>

#include <quorvane/GameManager.h>
#include <quorvane/Object.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/WorldManager.h>

namespace qv {

Manager::Manager() = default;

Manager::~Manager() = default;

int Manager::start() {
    started = true;
    return 0;
}

void Manager::stop() { started = false; }

int Manager::broadcast(const Event& event) {
    // A copy, so handlers may create and deactivate objects freely.
    const ObjectArray objects = WorldManager::instance().getActiveObjects();
    // A paused world hears nothing; what runs while paused hears it all.
    const bool paused = GameManager::instance().isPaused();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects[i]->isActive() && (!paused || objects[i]->runsWhilePaused())) {
            objects[i]->handleEvent(event);
        }
    }
    return objects.getCount();
}

void Manager::setType(std::string newType) { type = std::move(newType); }

}  // namespace qv
