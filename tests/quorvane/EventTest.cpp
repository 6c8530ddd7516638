/*
 * Checks that events carry their type strings, defaults and constructor arguments unchanged, and
 * that a plain Object answers 0 to the events it is handed. The event tests build values and read
 * them back through getters. Only the last test touches shared state, the WorldManager singleton,
 * and it stops that before ending.
 */
#include <gtest/gtest.h>

#include <quorvane/Event.h>
#include <quorvane/EventCollision.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventMouse.h>
#include <quorvane/EventOut.h>
#include <quorvane/EventStep.h>
#include <quorvane/EventView.h>
#include <quorvane/Object.h>
#include <quorvane/WorldManager.h>

namespace {

TEST(Events, EachKindCarriesItsTypeString) {
    EXPECT_EQ(qv::Event().getType(), "qv::undefined");
    EXPECT_EQ(qv::EventStep(3).getType(), "qv::step");
    EXPECT_EQ(qv::EventCollision(nullptr, nullptr, qv::Vec2()).getType(), "qv::collision");
    EXPECT_EQ(qv::EventKeyboard().getType(), "qv::keyboard");
    EXPECT_EQ(qv::EventMouse().getType(), "qv::mouse");
    EXPECT_EQ(qv::EventOut().getType(), "qv::out");
    EXPECT_EQ(qv::EventView().getType(), "qv::view");
}

TEST(Events, FreshInputEventsAreUndefined) {
    const qv::EventKeyboard keyboard;
    // The casts compare the enums by number, so -1 stands for no key and no action chosen yet.
    EXPECT_EQ(static_cast<int>(keyboard.getKey()), -1);
    EXPECT_EQ(static_cast<int>(keyboard.getKeyboardAction()), -1);

    const qv::EventMouse mouse;
    EXPECT_EQ(static_cast<int>(mouse.getMouseAction()), -1);
    EXPECT_EQ(static_cast<int>(mouse.getMouseButton()), -1);
    EXPECT_EQ(mouse.getMousePosition(), qv::Vec2(0, 0));
}

TEST(Events, FieldsAreKeptAsGiven) {
    EXPECT_EQ(qv::EventStep(41).getStepCount(), 41);

    int a = 0;
    int b = 0;
    // No Object lives at either address. The pointers only have to differ, so that swapping the
    // two would show.
    auto* first = reinterpret_cast<qv::Object*>(&a);
    auto* second = reinterpret_cast<qv::Object*>(&b);
    const qv::EventCollision collision(first, second, qv::Vec2(2, 3));
    EXPECT_EQ(collision.getObject1(), first);
    EXPECT_EQ(collision.getObject2(), second);
    EXPECT_EQ(collision.getPosition(), qv::Vec2(2, 3));

    const qv::EventView view("Battery Level", -2, true);
    EXPECT_EQ(view.getTag(), "Battery Level");
    EXPECT_EQ(view.getValue(), -2);
    EXPECT_TRUE(view.getDelta());
}

TEST(Events, TheDefaultObjectHandlesNothing) {
    auto* object = new qv::Object;
    EXPECT_EQ(object->handleEvent(qv::EventStep(0)), 0);
    EXPECT_EQ(object->handleEvent(qv::EventKeyboard()), 0);
    EXPECT_EQ(object->handleEvent(qv::EventOut()), 0);
    // The object is never deleted here; stopping the world is the only cleanup, so it has to come
    // last.
    qv::WorldManager::instance().stop();
}

}  // namespace
