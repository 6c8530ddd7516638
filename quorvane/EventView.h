#ifndef QV_EVENT_VIEW_H
#define QV_EVENT_VIEW_H

#include <string>

#include <quorvane/Event.h>

namespace qv {

/// Changes the value of the view objects whose caption equals the tag.
class EventView : public Event {
public:
    EventView();
    /// Sets (or, with delta, adds to) the value shown by the view objects of that tag.
    EventView(std::string tag, int value, bool delta);

    /// Which view objects it is for, the value, and whether the value adds to theirs.
    ///@{
    const std::string& getTag() const { return tag; }
    void setTag(std::string newTag);
    int getValue() const { return value; }
    void setValue(int newValue) { value = newValue; }
    bool getDelta() const { return delta; }
    void setDelta(bool newDelta) { delta = newDelta; }
    ///@}

private:
    std::string tag;
    int value = 0;
    bool delta = false;
};

}  // namespace qv

#endif
