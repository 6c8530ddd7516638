#ifndef QV_EVENT_H
#define QV_EVENT_H

#include <string>

namespace qv {

/// Base of every event; its kind is told by the type string alone.
class Event {
public:
    Event();
    virtual ~Event();

    /// The type that tells handlers which event this is.
    ///@{
    const std::string& getType() const { return type; }
    void setType(std::string newType);
    ///@}

private:
    std::string type;
};

}  // namespace qv

#endif
