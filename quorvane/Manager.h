#ifndef QV_MANAGER_H
#define QV_MANAGER_H

#include <string>

namespace qv {

class Event;

// Base of the engine's services. Each concrete manager is a singleton
// reached through its own static instance().
class Manager {
public:
    Manager();
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    virtual int start();
    virtual void stop();
    // Delivers the event to every object active when the walk reaches it;
    // returns the number of objects that were active when it began.
    virtual int broadcast(const Event& event);

    bool isStarted() const { return started; }
    const std::string& getType() const { return type; }

protected:
    void setType(std::string newType);

private:
    std::string type;
    bool started = false;
};

}  // namespace qv

#endif
