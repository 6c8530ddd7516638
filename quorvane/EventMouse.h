#ifndef QV_EVENT_MOUSE_H
#define QV_EVENT_MOUSE_H

#include <quorvane/Event.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Vec2.h>

namespace qv {

/// Mouse positions are window (or desktop) pixels, not cells.
class EventMouse : public Event {
public:
    EventMouse();

    /// What the mouse did, with which button and where.
    ///@{
    MouseAction getMouseAction() const { return mouseAction; }
    void setMouseAction(MouseAction action) { mouseAction = action; }
    MouseButton getMouseButton() const { return mouseButton; }
    void setMouseButton(MouseButton button) { mouseButton = button; }
    Vec2 getMousePosition() const { return mousePosition; }
    void setMousePosition(Vec2 position) { mousePosition = position; }
    ///@}

private:
    MouseAction mouseAction = MouseAction::UndefinedMouseAction;
    MouseButton mouseButton = MouseButton::UndefinedMouseButton;
    Vec2 mousePosition;
};

}  // namespace qv

#endif
