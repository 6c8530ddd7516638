/*
 * Checks how a view object places itself, lays out its text and answers view events. Placement and
 * events are checked straight on the object, whereas layout and color are read back from the cells
 * of a screen after a frame has been drawn. Text is centered on the object's position, so the
 * expected columns follow from the length of the caption and value.
 */
#include <gtest/gtest.h>

#include <quorvane/EventStep.h>
#include <quorvane/EventView.h>
#include <quorvane/ViewObject.h>
#include <quorvane/WorldManager.h>
#include "support/FrameHarness.h"

namespace {

using qv::Vec2;
using qv::ViewLocation;

class ViewObjects : public qvtest::FrameHarness {};

struct PlaceCase {
    ViewLocation location;
    float x;
    // One more than yPlain at each of the nine places, since the outline needs a row of its own
    // above the text.
    float yOutlined;
    float yPlain;
};

TEST_F(ViewObjects, TheNinePlaces) {
    auto* view = new qv::ViewObject;
    EXPECT_EQ(view->getPosition(), Vec2(40, 1));
    EXPECT_EQ(view->getLocation(), ViewLocation::TopMiddle);
    EXPECT_EQ(view->getType(), "ViewObject");
    EXPECT_EQ(view->getSolidMode(), qv::SolidMode::Passable);
    EXPECT_EQ(view->getLayer(), 4);

    // The side places are the middles of the outer thirds of 80 columns: 80 / 6 is about 13.3 and
    // 80 * 5 / 6 about 66.7.
    const float left = 80.0f / 6;
    const float right = 80.0f * 5 / 6;
    const PlaceCase cases[] = {
        {ViewLocation::TopLeft, left, 1, 0},        {ViewLocation::TopMiddle, 40, 1, 0},
        {ViewLocation::TopRight, right, 1, 0},      {ViewLocation::MiddleLeft, left, 15, 14},
        {ViewLocation::Middle, 40, 15, 14},         {ViewLocation::MiddleRight, right, 15, 14},
        {ViewLocation::BottomLeft, left, 29, 28},   {ViewLocation::BottomMiddle, 40, 29, 28},
        {ViewLocation::BottomRight, right, 29, 28},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.location));
        // The outline is set before the location because the place chosen depends on it. Taking
        // the outline away afterwards must move the object up by exactly one row.
        view->setOutlined(true);
        view->setLocation(c.location);
        EXPECT_EQ(view->getPosition(), Vec2(c.x, c.yOutlined));
        view->setOutlined(false);
        EXPECT_EQ(view->getPosition(), Vec2(c.x, c.yPlain));
        view->setOutlined(false);  // no change, no move
        EXPECT_EQ(view->getPosition(), Vec2(c.x, c.yPlain));
    }

    // Values outside the nine places are ignored. The object stays where the last case left it, at
    // the bottom right without an outline, hence row 28.
    view->setLocation(static_cast<ViewLocation>(9));
    view->setLocation(static_cast<ViewLocation>(-1));
    EXPECT_EQ(view->getLocation(), ViewLocation::BottomRight);
    EXPECT_EQ(view->getPosition(), Vec2(right, 28));
}

TEST_F(ViewObjects, ValueAndOutlineLayout) {
    auto* battery = new qv::ViewObject;
    battery->setCaption("Battery Level");
    battery->setValue(100);
    frame();
    // " Battery Level 100 " on columns 31 to 49, the frame around it.
    EXPECT_EQ(screen().rowText(1).substr(30, 21), "| Battery Level 100 |");
    EXPECT_EQ(screen().rowText(0).substr(30, 21), "+-------------------+");
    EXPECT_EQ(screen().rowText(2).substr(30, 21), "+-------------------+");
    EXPECT_FALSE(screen().at(29, 1).drawn);
    EXPECT_FALSE(screen().at(51, 1).drawn);
    // Three rows of 21 cells. The blanks between the bars count as drawn, so the object covers
    // whatever lies behind its text.
    EXPECT_EQ(screen().drawnCount(), 21 * 3);
    EXPECT_EQ(screen().at(40, 1).color, qv::Color::White);
}

struct TextCase {
    const char* name;
    bool outlined;
    bool showValue;
    const char* row1;  // columns 30 to 50
};

// With an even length the text starts half its length left of column 40: " Current room 7 " has 16
// characters and fills columns 32 to 47, with the bars at 31 and 48.
TEST_F(ViewObjects, WhatIsShownDependsOnTheTwoFlags) {
    auto* room = new qv::ViewObject;
    room->setCaption("Current room");
    room->setValue(7);
    room->setColor(qv::Color::Yellow);
    const TextCase cases[] = {
        {"outline and value", true, true, " | Current room 7 |  "},
        {"outline only", true, false, "  | Current room |   "},
        {"value only", false, true, "   Current room 7    "},
        {"neither", false, false, "    Current room     "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        room->setOutlined(c.outlined);
        room->setShowValue(c.showValue);
        // Switching the outline moves the object by a row, so the position is set again to keep
        // the text on row 1.
        room->setPosition(Vec2(40, 1));
        frame();
        EXPECT_EQ(screen().rowText(1).substr(30, 21), c.row1);
        // Column 36 falls on a letter of the caption in all four layouts.
        EXPECT_EQ(screen().at(36, 1).color, qv::Color::Yellow);
        // Column 32 is on the top edge in both outlined layouts, which begin at columns 31 and 32.
        EXPECT_EQ(screen().at(32, 0).drawn, c.outlined);
    }
}

TEST_F(ViewObjects, ViewEventsMatchTheCaption) {
    auto* view = new qv::ViewObject;
    view->setCaption("Battery Level");
    view->setValue(5);
    EXPECT_EQ(view->handleEvent(qv::EventView("Other", 9, false)), 0);
    EXPECT_EQ(view->getValue(), 5);
    // The last argument chooses between adding and setting: with true, 5 + -2 gives 3; with false
    // below, the value becomes -2 itself. The result is 1 when the event was taken, and 0 for
    // another caption or another kind of event.
    EXPECT_EQ(view->handleEvent(qv::EventView("Battery Level", -2, true)), 1);
    EXPECT_EQ(view->getValue(), 3);
    EXPECT_EQ(view->handleEvent(qv::EventView("Battery Level", -2, false)), 1);
    EXPECT_EQ(view->getValue(), -2);
    EXPECT_EQ(view->handleEvent(qv::EventStep(0)), 0);
}

TEST_F(ViewObjects, DrawnAtTheSameScreenPlaceWhereverTheViewIs) {
    auto* view = new qv::ViewObject;
    view->setCaption("X");
    view->setShowValue(false);
    view->setOutlined(false);
    view->setPosition(Vec2(5, 5));
    // The view starts at (20, 10). Were the position taken as a place in the world, the X would
    // land at (-15, -5), off the screen.
    qv::WorldManager::instance().setView(qv::Box(Vec2(20, 10), 80, 30));
    frame();
    EXPECT_EQ(screen().charAt(5, 5), 'X');
}

}  // namespace
