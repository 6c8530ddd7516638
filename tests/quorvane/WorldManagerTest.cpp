/*
 * Checks how the world manager moves, collides, wakes, deletes and draws its objects, using
 * objects that record the events they receive. The first group of tests calls the manager directly
 * in a world of 80 by 30; the second runs whole frames and looks at what reached the screen. Both
 * use the one WorldManager instance, so objects left there by one case would meet those of the
 * next unless stop() clears them. The world destroys its objects, in the update() after
 * queueDelete() or in stop(), which is why nothing here is deleted by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/LogManager.h>
#include <quorvane/ViewObject.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::SolidMode;
using qv::Vec2;
using qvtest::RecordingObject;

// Makes an object that is in the world from its construction on. The world owns it, so the pointer
// is dead once an update() has deleted it or stop() has run. Room -1 ties it to no single room:
// setRoom() leaves such an object as it is, active or not.
RecordingObject* at(Vec2 position, SolidMode mode = SolidMode::Hard, int room = -1) {
    auto* object = new RecordingObject;
    object->setPosition(position);
    object->setSolidMode(mode);
    object->setRoomNumber(room);
    return object;
}

class World : public ::testing::Test {
protected:
    void SetUp() override {
        qv::LogManager::instance().start();
        qv::LogManager::instance().setFlushEachLine(true);
        // The edges belong to the world: x = 80 and y = 30 still count as inside, 80.5 and 30.5 do
        // not. The cases on leaving the world depend on these numbers.
        world.setBoundary(qv::Box(Vec2(0, 0), 80, 30));
        world.setView(qv::Box(Vec2(0, 0), 80, 30));
    }
    void TearDown() override {
        world.stop();
        qv::LogManager::instance().stop();
    }
    qv::WorldManager& world = qv::WorldManager::instance();
};

TEST_F(World, QueuedTwiceIsDestroyedOnceAtTheNextUpdate) {
    bool destroyed = false;
    auto* object = at(Vec2(1, 1));
    object->destroyed = &destroyed;
    EXPECT_EQ(world.queueDelete(object), 0);
    EXPECT_EQ(world.queueDelete(object), 0);
    EXPECT_FALSE(destroyed);
    world.update();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(world.activeObjects().getCount(), 0);
    world.update();  // nothing left to delete twice
}

// eventsSent and blocked are separate because a collision can be reported without stopping the
// mover: between Hard and Soft both sides hear of it and the move still goes through. A Passable
// side gives neither.
struct CollisionCase {
    const char* name;
    SolidMode mover;
    SolidMode other;
    bool eventsSent;
    bool blocked;
};

TEST_F(World, OnlyHardAgainstHardBlocks) {
    const CollisionCase cases[] = {
        {"hard onto hard", SolidMode::Hard, SolidMode::Hard, true, true},
        {"hard onto soft", SolidMode::Hard, SolidMode::Soft, true, false},
        {"soft onto hard", SolidMode::Soft, SolidMode::Hard, true, false},
        {"soft onto soft", SolidMode::Soft, SolidMode::Soft, true, false},
        {"passable onto hard", SolidMode::Passable, SolidMode::Hard, false, false},
        {"hard onto passable", SolidMode::Hard, SolidMode::Passable, false, false},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingObject* mover = at(Vec2(10, 10), c.mover);
        RecordingObject* other = at(Vec2(11, 10), c.other);
        // The mover is sent exactly to where the other object stands. A blocked move returns -1
        // and leaves it at (10, 10); otherwise the call returns 0 and puts it at (11, 10).
        const int result = world.moveObject(mover, Vec2(11, 10));
        EXPECT_EQ(result, c.blocked ? -1 : 0);
        EXPECT_EQ(mover->getPosition(), c.blocked ? Vec2(10, 10) : Vec2(11, 10));
        EXPECT_EQ(mover->count(qv::COLLISION_EVENT), c.eventsSent ? 1 : 0);
        EXPECT_EQ(other->count(qv::COLLISION_EVENT), c.eventsSent ? 1 : 0);
        if (c.eventsSent) {
            EXPECT_EQ(mover->collidedWith.at(0), other);
            EXPECT_EQ(other->collidedWith.at(0), mover);
        }
        // Left in place, this pair would stand at the same two spots as the next one and add
        // collisions to its counts.
        world.stop();
    }
}

TEST_F(World, TheMoverHearsOfTheCollisionFirst) {
    RecordingObject* mover = at(Vec2(10, 10));
    RecordingObject* other = at(Vec2(11, 10));
    std::vector<RecordingObject*> order;
    mover->onEvent = [&](const qv::Event&) { order.push_back(mover); };
    other->onEvent = [&](const qv::Event&) { order.push_back(other); };
    world.moveObject(mover, Vec2(11, 10));
    EXPECT_EQ(order, (std::vector<RecordingObject*>{mover, other}));
}

TEST_F(World, AHandlerThatSoftensTheMoverLetsItThrough) {
    RecordingObject* mover = at(Vec2(10, 10));
    at(Vec2(11, 10));
    // Both start out Hard, which would block the move and return -1. The result 0 shows that the
    // solid modes count as they are after the mover has heard its event.
    mover->onEvent = [mover](const qv::Event&) { mover->setSolidMode(SolidMode::Soft); };
    EXPECT_EQ(world.moveObject(mover, Vec2(11, 10)), 0);
}

TEST_F(World, UpdateMovesByVelocity) {
    RecordingObject* walker = at(Vec2(10, 10), SolidMode::Passable);
    // Velocity is direction times speed, and the direction is not normalised: (1.5, -1) times 0.5
    // gives (0.75, -0.5), so one update leads from (10, 10) to (10.75, 9.5). These fractions are
    // exact in a float.
    walker->setDirection(Vec2(1.5f, -1.0f));
    walker->setSpeed(0.5f);
    world.update();
    EXPECT_EQ(walker->getPosition(), Vec2(10.75f, 9.5f));

    at(Vec2(11, 9), SolidMode::Hard);
    // The next step would end at (11.5, 9), on the new object. The walker has to become Hard
    // first, since a Passable one collides with nothing.
    walker->setSolidMode(SolidMode::Hard);
    world.update();  // now a Hard box stands in the way
    EXPECT_EQ(walker->getPosition(), Vec2(10.75f, 9.5f));
}

struct OutCase {
    const char* name;
    Vec2 from;
    Vec2 to;
    bool out;
};

TEST_F(World, LeavingTheWorldIsReportedOnce) {
    const OutCase cases[] = {
        {"80 to 80.5", Vec2(80, 5), Vec2(80.5f, 5), true},
        {"80.5 to 81", Vec2(80.5f, 5), Vec2(81, 5), false},
        {"79.5 to 80 stays inside", Vec2(79.5f, 5), Vec2(80, 5), false},
        {"off the top", Vec2(5, 0), Vec2(5, -0.5f), true},
        {"off the left", Vec2(0.2f, 5), Vec2(-0.1f, 5), true},
        {"off the bottom", Vec2(5, 30), Vec2(5, 30.5f), true},
        {"from outside to further out", Vec2(-3, 5), Vec2(-4, 5), false},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingObject* object = at(c.from, SolidMode::Passable);
        // Leaving is reported but not prevented: the move returns 0 and the object stands outside.
        // From 80 to 80.5 sends the event; going on from 80.5 to 81 starts outside already and
        // sends none.
        EXPECT_EQ(world.moveObject(object, c.to), 0);
        EXPECT_EQ(object->getPosition(), c.to);
        EXPECT_EQ(object->count(qv::OUT_EVENT), c.out ? 1 : 0);
        world.stop();
    }
}

TEST_F(World, SetRoomSortsObjectsByRoom) {
    RecordingObject* everywhere = at(Vec2(), SolidMode::Hard, -1);
    RecordingObject* roomTwo = at(Vec2(), SolidMode::Hard, 2);
    RecordingObject* roomThree = at(Vec2(), SolidMode::Hard, 3);
    RecordingObject* sleepingEverywhere = at(Vec2(), SolidMode::Hard, -1);
    // It belongs to every room but is put to sleep by hand, and setRoom() must not wake it.
    world.toggleActive(sleepingEverywhere);
    // Room 3 first, so that the second call has to change both ways: wake the object of room 2 and
    // put that of room 3 to sleep.
    world.setRoom(3);
    ASSERT_FALSE(roomTwo->isActive());

    world.setRoom(2);
    EXPECT_EQ(world.getCurrentRoom(), 2);
    EXPECT_TRUE(everywhere->isActive());
    EXPECT_TRUE(roomTwo->isActive());
    EXPECT_FALSE(roomThree->isActive());
    EXPECT_FALSE(sleepingEverywhere->isActive());
    EXPECT_EQ(world.activeObjects().getCount(), 2);
    EXPECT_EQ(world.inactiveObjects().getCount(), 2);
    EXPECT_TRUE(world.inactiveObjects().contains(roomThree));
}

TEST_F(World, InactiveObjectsAreNeitherFoundNorMoved) {
    RecordingObject* object = at(Vec2(5, 5), SolidMode::Passable);
    object->setType("Ghost");
    object->setVelocity(Vec2(1, 0));
    EXPECT_EQ(world.objectsOfType("Ghost").getCount(), 1);
    world.toggleActive(object);
    EXPECT_EQ(world.objectsOfType("Ghost").getCount(), 0);
    world.update();
    EXPECT_EQ(object->getPosition(), Vec2(5, 5));
    EXPECT_EQ(world.objectsOfType("ghost").getCount(), 0);
}

TEST_F(World, StopDestroysEveryObjectOnce) {
    bool destroyed[3] = {};
    for (bool& flag : destroyed) {
        at(Vec2(), SolidMode::Hard, 4)->destroyed = &flag;
    }
    world.setRoom(1);  // all three asleep
    // One of the three is also on the deletion list when stop() runs, so stop() has to destroy it
    // as well, and only once.
    world.queueDelete(world.inactiveObjects()[0]);
    world.stop();
    EXPECT_TRUE(destroyed[0] && destroyed[1] && destroyed[2]);
    EXPECT_EQ(world.activeObjects().getCount(), 0);
    EXPECT_EQ(world.inactiveObjects().getCount(), 0);
    world.update();  // the emptied deletion list destroys nothing twice
}

TEST_F(World, QueueDeleteAllTakesBothArrays) {
    bool destroyed[2] = {};
    at(Vec2(), SolidMode::Hard, 1)->destroyed = &destroyed[0];
    at(Vec2(), SolidMode::Hard, 2)->destroyed = &destroyed[1];
    // This leaves the first object active and puts the second to sleep, so that there is one in
    // each array.
    world.setRoom(1);
    world.queueDeleteAll();
    world.update();
    EXPECT_TRUE(destroyed[0] && destroyed[1]);
}

// Queued for deletion, an object is out of the world at once, not only when
// the next update deletes it.
TEST_F(World, AQueuedObjectTakesPartInNothingBeforeItIsDeleted) {
    RecordingObject* mover = at(Vec2(10, 10));
    RecordingObject* queued = at(Vec2(11, 10));
    queued->setType("Rock");
    RecordingObject* asleep = at(Vec2(11, 10), SolidMode::Hard, 2);
    world.setRoom(1);
    ASSERT_FALSE(asleep->isActive());
    bool destroyed[2] = {};
    queued->destroyed = &destroyed[0];
    asleep->destroyed = &destroyed[1];
    world.queueDelete(queued);
    world.queueDelete(asleep);
    EXPECT_TRUE(queued->isQueuedForDeletion());

    EXPECT_FALSE(queued->isActive());
    EXPECT_EQ(world.objectsOfType("Rock").getCount(), 0);
    // The queued object is Hard and still has the position (11, 10), so it would block the move
    // below if the search for collisions found it.
    EXPECT_EQ(world.collisionsAt(mover, Vec2(11, 10)).getCount(), 0);
    EXPECT_EQ(world.moveObject(mover, Vec2(11, 10)), 0);  // not blocked by it
    EXPECT_EQ(mover->count(qv::COLLISION_EVENT), 0);
    EXPECT_EQ(world.moveObject(queued, Vec2(20, 10)), -1);
    EXPECT_EQ(queued->getPosition(), Vec2(11, 10));
    world.broadcast(qv::EventStep(0));
    EXPECT_EQ(mover->count(qv::STEP_EVENT), 1);
    EXPECT_TRUE(queued->types.empty());
    world.setRoom(2);  // its room again: it stays out
    EXPECT_FALSE(asleep->isActive());
    world.toggleActive(asleep);
    EXPECT_FALSE(asleep->isActive());
    EXPECT_FALSE(destroyed[0] || destroyed[1]);

    world.update();
    EXPECT_TRUE(destroyed[0] && destroyed[1]);
    EXPECT_EQ(world.activeObjects().getCount(), 1);
    EXPECT_EQ(world.inactiveObjects().getCount(), 0);
}

TEST_F(World, ACancelledDeletionPutsTheObjectBackAsItsRoomWants) {
    RecordingObject* here = at(Vec2(1, 1), SolidMode::Hard, 1);
    RecordingObject* elsewhere = at(Vec2(1, 1), SolidMode::Hard, 2);
    world.setRoom(1);
    world.queueDelete(here);
    world.queueDelete(elsewhere);
    // The room changes and comes back while both are queued. Cancelling then sorts each by the
    // current room, 1: here becomes active, elsewhere inactive.
    world.setRoom(2);
    world.setRoom(1);
    EXPECT_EQ(world.cancelDelete(here), 0);
    EXPECT_EQ(world.cancelDelete(elsewhere), 0);
    EXPECT_EQ(world.cancelDelete(here), -1);  // not queued any more
    EXPECT_TRUE(here->isActive());
    EXPECT_FALSE(elsewhere->isActive());
    world.update();
    world.broadcast(qv::EventStep(0));
    EXPECT_EQ(here->count(qv::STEP_EVENT), 1);
    world.setRoom(2);
    EXPECT_TRUE(elsewhere->isActive());
}

// Deleted by the handler of an earlier collision of the same move, a party
// hears nothing of it; the update's walk goes on past a mover it deleted.
TEST_F(World, ACollisionHandlerDeletingOthersOrItselfMidMove) {
    RecordingObject* mover = at(Vec2(10, 10), SolidMode::Soft);
    RecordingObject* first = at(Vec2(11, 10), SolidMode::Soft);
    RecordingObject* second = at(Vec2(11, 10), SolidMode::Soft);
    // The first object is met before the second, so its handler can queue the second while the
    // move is still handing out events.
    first->onEvent = [&](const qv::Event& event) {
        if (event.getType() == qv::COLLISION_EVENT) world.queueDelete(second);
    };
    EXPECT_EQ(world.moveObject(mover, Vec2(11, 10)), 0);
    EXPECT_EQ(mover->count(qv::COLLISION_EVENT), 1);
    EXPECT_TRUE(second->types.empty());
    world.update();

    // Three movers in a row; the first deletes itself on meeting its target.
    RecordingObject* target = at(Vec2(30, 10), SolidMode::Soft);
    RecordingObject* bullet = at(Vec2(29, 10), SolidMode::Soft);
    RecordingObject* next = at(Vec2(50, 5), SolidMode::Passable);
    RecordingObject* last = at(Vec2(50, 7), SolidMode::Passable);
    for (RecordingObject* object : {bullet, next, last}) object->setVelocity(Vec2(1, 0));
    bullet->onEvent = [&](const qv::Event& event) {
        if (event.getType() == qv::COLLISION_EVENT) world.queueDelete(bullet);
    };
    world.update();
    // The target still hears the hit that ended the bullet, and only that.
    EXPECT_EQ(target->count(qv::COLLISION_EVENT), 1);
    // Nothing blocked the bullet, as both are Soft, yet it stays at 29: a mover queued during its
    // own move is not put at its new position. Reading it here relies on the bullet outliving the
    // update in which it was queued.
    EXPECT_EQ(bullet->getPosition(), Vec2(29, 10));
    // Queueing took the bullet out of the active objects in the middle of the update. Counting on
    // by index in the shortened array would pass over the object after it, which would then still
    // be at (50, 5).
    EXPECT_EQ(next->getPosition(), Vec2(51, 5));
    EXPECT_EQ(last->getPosition(), Vec2(51, 7));
}

class WorldDrawing : public qvtest::FrameHarness {
protected:
    static qv::WorldManager& world() { return qv::WorldManager::instance(); }
};

// A game's new run started the frame after a hit (ENTER with an arrow held)
// meets nothing of the run it replaced: the old rocks are queued for
// deletion in the input pass but deleted only in that frame's update.
TEST_F(WorldDrawing, ARunRestartedTheFrameAfterAHitIsNotHitByTheOldOne) {
    loadFixtureSprite("engine-abc.txt", "abc");
    qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("abc");
    std::vector<std::string> oldRunHeard;
    int newShipHits = 0;
    // These two point to the ship and rock of the current run. The lambdas take them by reference,
    // so after a restart the key handler works on the new ship.
    RecordingObject* ship = nullptr;
    RecordingObject* rock = nullptr;
    auto startRun = [&](Vec2 rockAt, Vec2 rockVelocity) {
        ship = at(Vec2(10, 10));
        rock = at(rockAt, SolidMode::Soft);
        rock->setVelocity(rockVelocity);
        for (RecordingObject* object : {ship, rock}) object->setSprite(sprite, false);
    };
    // The game's own object comes first, so the old run hears nothing of
    // the frame that replaces it.
    qvtest::listenFor(qv::KEYBOARD_EVENT, [&](const qv::Event& event) {
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        if (key.getKey() == qv::KeyCode::Return && key.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
            world().queueDelete(ship);
            world().queueDelete(rock);
            // The new rock stands still, 30 columns from the new ship, so a hit counted in
            // newShipHits can come only from the old run.
            startRun(Vec2(40, 10), Vec2(0, 0));
            ship->onEvent = [&](const qv::Event& e) { newShipHits += e.getType() == qv::COLLISION_EVENT; };
        }
        // Return acts on the press, the arrow while it is down. Both arrive in the same input
        // pass, Return first, so the arrow already moves the new ship.
        if (key.getKey() == qv::KeyCode::ArrowRight && key.getKeyboardAction() == qv::KeyboardAction::KeyDown) {
            world().moveObject(ship, ship->getPosition() + Vec2(1, 0));
        }
    })->setSolidMode(SolidMode::Passable);
    // One frame brings the rock from 12 to 11, where it touches the ship at 10. It is Soft, so the
    // hit does not stop it.
    startRun(Vec2(12, 10), Vec2(-1, 0));
    RecordingObject* oldShip = ship;
    RecordingObject* oldRock = rock;
    bool oldRockDestroyed = false;
    // The old rock is deleted in the second frame; afterwards only this flag may be read, not the
    // object.
    oldRock->destroyed = &oldRockDestroyed;
    oldShip->onEvent = [&](const qv::Event& event) { oldRunHeard.push_back("ship " + event.getType()); };
    oldRock->onEvent = [&](const qv::Event& event) { oldRunHeard.push_back("rock " + event.getType()); };

    frame();  // the rock hits the ship
    ASSERT_EQ(oldShip->count(qv::COLLISION_EVENT), 1);
    EXPECT_EQ(oldRock->getPosition(), Vec2(11, 10));
    oldRunHeard.clear();

    press(qv::KeyCode::Return);
    press(qv::KeyCode::ArrowRight);
    frame();
    EXPECT_EQ(newShipHits, 0);
    EXPECT_EQ(ship->getPosition(), Vec2(11, 10));  // onto the old rock
    EXPECT_EQ(oldRunHeard, std::vector<std::string>{});
    EXPECT_TRUE(oldRockDestroyed);
    EXPECT_EQ(screen().charAt(11, 10), 'a');
    EXPECT_EQ(screen().drawnCount(), 2);  // the new ship and rock
}

// Queued in the update (a bullet meeting its target), an object is not drawn
// in that frame.
TEST_F(WorldDrawing, AnObjectQueuedInTheUpdateIsNotDrawn) {
    loadFixtureSprite("engine-abc.txt", "abc");
    qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("abc");
    RecordingObject* target = at(Vec2(18, 10));
    RecordingObject* bullet = at(Vec2(20, 10));
    for (RecordingObject* object : {target, bullet}) object->setSprite(sprite, false);
    // The step from 20 to 19 touches the target at 18. The bullet is queued in that update and
    // never gets to 19, so 20 is the column it would be drawn in.
    bullet->setVelocity(Vec2(-1, 0));
    bullet->onEvent = [&](const qv::Event& event) {
        if (event.getType() == qv::COLLISION_EVENT) world().queueDelete(bullet);
    };
    frame();
    EXPECT_EQ(screen().charAt(18, 10), 'a');
    EXPECT_FALSE(screen().at(20, 10).drawn);
    EXPECT_EQ(screen().drawnCount(), 1);
}

TEST_F(WorldDrawing, LayersOutsideTheViewAndViewObjects) {
    loadFixtureSprite("engine-abc.txt", "abc");
    qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("abc");
    auto make = [sprite](Vec2 position, int layer) {
        auto* object = new qv::Object;
        object->setSprite(sprite);
        object->setPosition(position);
        object->setLayer(layer);
        return object;
    };
    make(Vec2(10, 10), 4);
    make(Vec2(12, 10), 5);   // no such layer
    make(Vec2(-5, 10), 0);   // left of the view
    make(Vec2(85, 10), 2);   // right of the view
    auto* hud = new qv::ViewObject;
    hud->setCaption("HUD");
    // Without outline and value just the caption is drawn, so the characters outside the screen
    // are the three letters of HUD. The two sprites beside the view add none, because they are not
    // drawn at all.
    hud->setOutlined(false);
    hud->setShowValue(false);
    hud->setPosition(Vec2(100, 100));  // view objects are drawn wherever they stand

    frame();
    EXPECT_EQ(screen().charAt(10, 10), 'a');
    EXPECT_FALSE(screen().at(12, 10).drawn);
    EXPECT_EQ(screen().drawnCount(), 1);
    EXPECT_EQ(screen().outsideCount(), 3);
}

TEST_F(WorldDrawing, LowerLayersAreDrawnFirst) {
    loadFixtureSprite("engine-abc.txt", "abc");
    qv::Sprite* sprite = qv::ResourceManager::instance().findSprite("abc");
    auto* top = new qv::Object;
    top->setSprite(sprite);
    // Index 2 shows 'c', the first image 'a'. The object on top is created first, so drawing in
    // order of creation would leave 'a' in the cell both share.
    top->setSpriteIndex(2);
    top->setLayer(3);
    top->setPosition(Vec2(4, 4));
    auto* bottom = new qv::Object;
    bottom->setSprite(sprite);
    bottom->setLayer(0);
    bottom->setPosition(Vec2(4, 4));
    bottom->setSolidMode(qv::SolidMode::Passable);
    frame();
    EXPECT_EQ(screen().charAt(4, 4), 'c');
}

}  // namespace
