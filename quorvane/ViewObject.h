#ifndef QV_VIEW_OBJECT_H
#define QV_VIEW_OBJECT_H

#include <string>

#include <quorvane/Color.h>
#include <quorvane/Object.h>
#include <quorvane/ViewLocation.h>

namespace qv {

/// A heads-up caption with an optional value, fixed to a place on the screen
/// (its position is a view position) and always drawn on top.
class ViewObject : public Object {
public:
    ViewObject();

    int handleEvent(const Event& event) override;
    void draw() override;

    /// Places the object by location; values outside the nine change nothing.
    void setLocation(ViewLocation newLocation);
    /// Where on the screen it shows.
    ViewLocation getLocation() const { return location; }
    /// Draws a box around it.
    ///@{
    void setOutlined(bool flag);
    bool getOutlined() const { return outlined; }
    ///@}

    /// The text shown before the value.
    ///@{
    void setCaption(std::string newCaption);
    const std::string& getCaption() const { return caption; }
    ///@}
    /// The value, and whether it is shown.
    ///@{
    void setValue(int newValue) { value = newValue; }
    int getValue() const { return value; }
    void setShowValue(bool flag) { showValue = flag; }
    bool getShowValue() const { return showValue; }
    ///@}
    /// The colour it is drawn in.
    ///@{
    void setColor(Color newColor) { color = newColor; }
    Color getColor() const { return color; }
    ///@}

private:
    std::string caption;
    int value = 0;
    bool showValue = true;
    bool outlined = true;
    Color color = Color::White;
    ViewLocation location = ViewLocation::TopMiddle;
    std::string text;  // what draw() shows, kept to reuse its storage
};

}  // namespace qv

#endif
