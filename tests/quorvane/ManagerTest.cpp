/*
 * Checks what the engine's managers share, their type names and started flag, and how an event
 * sent through GameManager reaches the objects in WorldManager. Objects enter the world as they
 * are constructed, so the tests just create them and count. The broadcast tests depend on a world
 * that is empty at their start, which the fixture's stop() provides.
 */
#include <gtest/gtest.h>

#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "support/RecordingObject.h"

namespace {

using qvtest::RecordingObject;

class Broadcast : public ::testing::Test {
protected:
    void TearDown() override { qv::WorldManager::instance().stop(); }
    qv::Manager& manager = qv::GameManager::instance();
};

TEST(Managers, TypeNames) {
    EXPECT_EQ(qv::LogManager::instance().getType(), "LogManager");
    EXPECT_EQ(qv::GameManager::instance().getType(), "GameManager");
    EXPECT_EQ(qv::WorldManager::instance().getType(), "WorldMananger");
    EXPECT_EQ(qv::GraphicsManager::instance().getType(), "GraphicsManager");
    EXPECT_EQ(qv::InputManager::instance().getType(), "InputManager");
    EXPECT_EQ(qv::ResourceManager::instance().getType(), "ResourceManager");
    EXPECT_EQ(&qv::WorldManager::instance(), &qv::WorldManager::instance());
}

// Needs a world that nobody left running, hence the first check.
TEST(Managers, StartAndStopFlipTheStartedFlag) {
    qv::WorldManager& world = qv::WorldManager::instance();
    EXPECT_FALSE(world.isStarted());
    EXPECT_EQ(world.start(), 0);
    EXPECT_TRUE(world.isStarted());
    world.stop();
    EXPECT_FALSE(world.isStarted());
}

TEST_F(Broadcast, EmptyWorldReachesNobody) { EXPECT_EQ(manager.broadcast(qv::EventStep(0)), 0); }

// The result is the number of objects listed when the broadcast began, sleeping ones included: 3
// here, though the second one's handler never runs.
TEST_F(Broadcast, CountsEveryEntryButCallsOnlyActiveOnes) {
    auto* first = new RecordingObject;
    auto* second = new RecordingObject;
    auto* third = new RecordingObject;
    // The first handler puts the second to sleep before its turn comes.
    first->onEvent = [second](const qv::Event&) { qv::WorldManager::instance().toggleActive(second); };

    EXPECT_EQ(manager.broadcast(qv::EventStep(0)), 3);
    EXPECT_EQ(first->types.size(), 1u);
    EXPECT_TRUE(second->types.empty());
    EXPECT_EQ(third->types.size(), 1u);
}

TEST_F(Broadcast, ObjectsCreatedDuringItMissThatEvent) {
    auto* creator = new RecordingObject;
    RecordingObject* created = nullptr;
    creator->onEvent = [&created](const qv::Event&) {
        // Creates one object and no more. Without this test the second broadcast would make
        // another, and created would point to that one, which has seen no event.
        if (created == nullptr) {
            created = new RecordingObject;
        }
    };
    EXPECT_EQ(manager.broadcast(qv::EventStep(0)), 1);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->types.empty());

    // The object made during the first broadcast is now an ordinary member of the world, so the
    // count rises from 1 to 2.
    EXPECT_EQ(manager.broadcast(qv::EventStep(1)), 2);
    EXPECT_EQ(created->types.size(), 1u);
}

}  // namespace
