#ifndef QV_MANAGER_H
#define QV_MANAGER_H

#include <string>

/// The Quorvane engine: a character-grid game engine on SFML.
namespace qv {

class Event;

/// Base of the engine's services. Each concrete manager is a singleton
/// reached through its own static instance().
class Manager {
public:
    Manager();
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Makes the manager ready; 0 when it is, -1 when it failed.
    virtual int start();
    /// Ends what start began.
    virtual void stop();
    /// Delivers the event to every object active when the walk reaches it;
    /// returns the number of objects that were active when it began.
    virtual int broadcast(const Event& event);

    /// True between start and stop.
    bool isStarted() const { return started; }
    /// The manager's name, for the log.
    const std::string& getType() const { return type; }

protected:
    /// Names the manager.
    void setType(std::string newType);

private:
    std::string type;
    bool started = false;
};

}  // namespace qv

#endif
