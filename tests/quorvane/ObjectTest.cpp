/*
 * Covers an object's defaults, its velocity and box arithmetic, its registration with the world,
 * and the way its sprite is animated on screen. Objects are created with new and mostly left to
 * the world, whose stop() in the fixture clears them away between tests. The drawing tests run
 * whole frames through a harness and then read the characters off its screen.
 */
#include <gtest/gtest.h>

#include <quorvane/Object.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "support/FrameHarness.h"

namespace {

class ObjectTest : public ::testing::Test {
protected:
    void TearDown() override { qv::WorldManager::instance().stop(); }
};

TEST_F(ObjectTest, ANewObjectHasTheDefaultsAndTheNextId) {
    auto* first = new qv::Object;
    auto* second = new qv::Object;
    // Ids are compared with each other, not with fixed numbers, because tests that ran before have
    // used some up.
    EXPECT_EQ(second->getId(), first->getId() + 1);

    EXPECT_EQ(first->getType(), "Object");
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->getRoomNumber(), -1);
    EXPECT_EQ(first->getLayer(), 1);
    EXPECT_EQ(first->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_TRUE(first->isSolid());
    EXPECT_TRUE(first->isCentered());
    EXPECT_EQ(first->getSprite(), nullptr);
    EXPECT_EQ(first->getBox().getOrigin(), qv::Vec2(0, 0));
    EXPECT_EQ(first->getBox().getWidth(), 1.0f);
    EXPECT_EQ(first->getBox().getHeight(), 1.0f);
    // Construction alone put both objects into the world.
    EXPECT_EQ(qv::WorldManager::instance().activeObjects().getCount(), 2);
}

TEST_F(ObjectTest, SetVelocitySplitsIntoSpeedAndDirection) {
    auto* object = new qv::Object;
    object->setVelocity(qv::Vec2(0, -2));
    // The length of (0, -2) is 2, which becomes the speed; dividing by it leaves the direction (0,
    // -1).
    EXPECT_EQ(object->getDirection(), qv::Vec2(0, -1));
    EXPECT_EQ(object->getSpeed(), 2.0f);

    object->setVelocity(qv::Vec2(0, 0));
    EXPECT_EQ(object->getSpeed(), 0.0f);
    // A zero vector has no direction to take, so the speed drops to 0 and the earlier direction
    // stays.
    EXPECT_EQ(object->getDirection(), qv::Vec2(0, -1));

    // setDirection keeps what it is given, unit or not.
    object->setDirection(qv::Vec2(-1.5f, -1.0f));
    object->setSpeed(0.5f);
    // Velocity is direction times speed: -1.5 * 0.5 = -0.75 and -1 * 0.5 = -0.5.
    EXPECT_EQ(object->getVelocity(), qv::Vec2(-0.75f, -0.5f));
}

TEST_F(ObjectTest, SetSpriteSizesTheBox) {
    qv::Sprite sprite(1);
    sprite.setWidth(10);
    sprite.setHeight(4);

    auto* centred = new qv::Object;
    centred->setSprite(&sprite);
    // A centred box starts half its size up and left of the object: -10 / 2 = -5 and -4 / 2 = -2.
    EXPECT_EQ(centred->getBox().getOrigin(), qv::Vec2(-5, -2));
    EXPECT_EQ(centred->getBox().getWidth(), 10.0f);
    EXPECT_EQ(centred->getBox().getHeight(), 4.0f);

    auto* uncentred = new qv::Object;
    uncentred->uncenter();
    uncentred->setSprite(&sprite);
    EXPECT_EQ(uncentred->getBox().getOrigin(), qv::Vec2(0, 0));
    EXPECT_EQ(uncentred->getBox().getWidth(), 10.0f);

    auto* unsized = new qv::Object;
    // With false the sprite is set but the box keeps its default width of 1.
    unsized->setSprite(&sprite, false);
    EXPECT_EQ(unsized->getBox().getWidth(), 1.0f);

    // A sprite that was not found leaves everything as it was.
    centred->setSprite(nullptr);
    EXPECT_EQ(centred->getSprite(), &sprite);
    EXPECT_EQ(centred->getBox().getWidth(), 10.0f);
}

TEST_F(ObjectTest, TheWorldRefusesThe5001stObject) {
    for (int i = 0; i < qv::OBJECT_CAPACITY; ++i) {
        // The pointer can be dropped because the constructor hands the object to the world.
        new qv::Object;
    }
    auto* extra = new qv::Object;
    EXPECT_EQ(qv::WorldManager::instance().activeObjects().getCount(), qv::OBJECT_CAPACITY);
    EXPECT_FALSE(qv::WorldManager::instance().activeObjects().contains(extra));
    // The refused object belongs to the test, which must delete it; the count below shows that
    // this removes nobody else.
    delete extra;  // outside every array: the world will never delete it
    EXPECT_EQ(qv::WorldManager::instance().activeObjects().getCount(), qv::OBJECT_CAPACITY);
}

class ObjectDrawing : public qvtest::FrameHarness {};

TEST_F(ObjectDrawing, EachAnimationFrameShowsForDelayDraws) {
    loadFixtureSprite("engine-abc.txt", "abc");
    auto* object = new qv::Object;
    object->setSprite(qv::ResourceManager::instance().findSprite("abc"));
    object->setPosition(qv::Vec2(10, 10));
    object->setAnimationDelay(2);

    std::string shown;
    for (int i = 0; i < 7; ++i) {
        frame();
        shown += screen().charAt(10, 10);
    }
    // Three animation frames at two draws each: draws 1 and 2 show a, 3 and 4 show b, 5 and 6 show
    // c, and the 7th wraps round to a.
    EXPECT_EQ(shown, "aabbcca");
    EXPECT_EQ(screen().at(10, 10).color, qv::Color::Cyan);
}

TEST_F(ObjectDrawing, WithoutDelayOrSpriteNothingMoves) {
    loadFixtureSprite("engine-abc.txt", "abc");
    auto* still = new qv::Object;
    still->setSprite(qv::ResourceManager::instance().findSprite("abc"));
    still->setPosition(qv::Vec2(3, 3));
    auto* bare = new qv::Object;
    bare->setPosition(qv::Vec2(5, 5));
    // A delay without a sprite must neither draw nor advance the index, while the other object has
    // a sprite but no delay.
    bare->setAnimationDelay(1);

    frame(3);
    EXPECT_EQ(screen().charAt(3, 3), 'a');
    EXPECT_EQ(still->getSpriteIndex(), 0);
    EXPECT_FALSE(screen().at(5, 5).drawn);
    EXPECT_EQ(bare->getSpriteIndex(), 0);
    // The one drawn cell is the resting sprite's.
    EXPECT_EQ(screen().drawnCount(), 1);
}

}  // namespace
