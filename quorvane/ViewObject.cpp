/*
 * Shows a caption and value at one of nine places on the screen. setLocation turns a place into a
 * view position, which draw() converts to world coordinates on each call. A view event changes the
 * value only when its tag equals the caption, so a new caption also changes which events are
 * heard.
 */
#include <quorvane/ViewObject.h>

#include <utility>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventView.h>
#include <quorvane/Geometry.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/WorldManager.h>

namespace qv {

ViewObject::ViewObject() {
    setType("ViewObject");
    setSolidMode(SolidMode::Passable);
    setLayer(4);
    // The view's middle column, row 1: where setLocation puts TopMiddle with an outline, the
    // starting state of both fields.
    const Box view = WorldManager::instance().getView();
    setPosition(Vec2(view.getWidth() * 3 / 6, 1.0f));
}

void ViewObject::setCaption(std::string newCaption) { caption = std::move(newCaption); }

void ViewObject::setLocation(ViewLocation newLocation) {
    const int place = static_cast<int>(newLocation);
    if (place < 0 || place > 8) {
        return;
    }
    const Box view = WorldManager::instance().getView();
    const float h = view.getWidth();
    const float v = view.getHeight();
    // Places count row by row: MiddleRight is 5, so column 2 and row 1. In a view 60 wide the
    // columns stand at 10, 30 and 50.
    const int column = place % 3;
    const int row = place / 3;
    const float x = column == 0 ? h / 6 : column == 1 ? h * 3 / 6 : h * 5 / 6;
    float y = 0.0f;
    if (row == 0) {
        y = outlined ? 1.0f : 0.0f;
    } else if (row == 1) {
        y = outlined ? v * 0.5f : v * 0.5f - 1.0f;
    } else {
        y = outlined ? v - 1.0f : v - 2.0f;
    }
    location = newLocation;
    setPosition(Vec2(x, y));
}

void ViewObject::setOutlined(bool flag) {
    if (flag == outlined) {
        return;
    }
    outlined = flag;
    // The row depends on the outline, so the place is worked out again; this replaces a position
    // set by hand.
    setLocation(location);
}

int ViewObject::handleEvent(const Event& event) {
    if (event.getType() != VIEW_EVENT) {
        return 0;
    }
    const auto& view = static_cast<const EventView&>(event);
    if (view.getTag() != caption) {
        return 0;
    }
    value = view.getDelta() ? value + view.getValue() : view.getValue();
    return 1;
}

void ViewObject::draw() {
    // Rebuilt each frame into a kept buffer, so a warm frame allocates nothing.
    text.clear();
    if (outlined) text += ' ';
    text += caption;
    if (showValue) {
        text += ' ';
        text += intToString(value);
    }
    if (outlined) text += ' ';

    const Vec2 at = toWorldCoords(getPosition());
    const float x = at.x;
    const float y = at.y;
    const int n = static_cast<int>(text.size());
    // Centres the text on x: 10 characters give h = 5 and run from x - 5 to x + 4, so the box
    // sides fall at x - 6 and x + 5.
    const int h = n / 2;
    GraphicsManager& graphics = GraphicsManager::instance();
    for (int i = 0; i < n; ++i) {
        graphics.drawChar(text[i], color, Vec2(x - h + i, y));
    }
    if (!outlined) {
        return;
    }
    for (const float row : {y - 1.0f, y + 1.0f}) {
        graphics.drawChar('+', color, Vec2(x - h - 1, row));
        for (int i = 0; i < n; ++i) {
            graphics.drawChar('-', color, Vec2(x - h + i, row));
        }
        graphics.drawChar('+', color, Vec2(x - h + n, row));
    }
    graphics.drawChar('|', color, Vec2(x - h - 1, y));
    graphics.drawChar('|', color, Vec2(x - h + n, y));
}

}  // namespace qv
