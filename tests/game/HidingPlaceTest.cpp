/*
 * Plays hiding and coming out with H through whole engine frames and checks the outcome on the
 * objects, the drawn screen and the log. The fixture loads small sprites and puts a player and
 * furniture into room 0; the tests then press keys through the harness. Hiding moves the player to
 * the world's inactive objects, and most of the checks follow from that: it isn't drawn and its
 * keys do nothing until H brings it back. A pool table shows that it is occupied by another
 * sprite, other furniture by the colour of its sprite.
 */
#include <gtest/gtest.h>

#include <string>

#include <quorvane/Color.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/ChargingStation.h"
#include "game/HidingPlace.h"
#include "game/Key.h"
#include "game/Player.h"
#include "game/ScreenFlow.h"
#include "support/FrameHarness.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

// Logged when H finds no place in reach; counting it tells a refused press from one that hid the
// player.
const char* const NOWHERE = "There's nowhere to hide";

qv::WorldManager& world() { return qv::WorldManager::instance(); }

class HidingTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        loadFixtureSprite("hide-pooltable.txt", "pooltable");
        loadFixtureSprite("hide-pooltablehid.txt", "pooltablehid");
        loadFixtureSprite("hide-seat.txt", "dunkin");
        loadFixtureSprite("hide-player.txt", "player");
    }

    // The opener outlives a test, and one test sets a lambda that refers to its own local counter,
    // so it is dropped here before the harness shuts down.
    void TearDown() override {
        ScreenFlow::setStartScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    // As the level does: the player first, so the furniture finds it.
    Player* makePlayer(Vec2 where) {
        auto* player = new Player();
        player->setRoomNumber(0);
        player->setPosition(where);
        return player;
    }

    HidingPlace* makeHidingPlace(const std::string& label, Vec2 where) {
        auto* place = new HidingPlace();
        place->setSprite(qv::ResourceManager::instance().findSprite(label), true);
        place->setPosition(where);
        place->setRoomNumber(0);
        place->setOccupied(false);
        return place;
    }

    // The null check turns a missing sprite into a failed comparison instead of a crash.
    static std::string label(const qv::Object* object) {
        return object->getSprite() != nullptr ? object->getSprite()->getLabel() : std::string();
    }

    // Screen cell under an object's position (sprites are drawn centred).
    char shownAt(Vec2 where) const {
        return screen().charAt(static_cast<int>(where.x), static_cast<int>(where.y));
    }
};

// dx and dy are the player's offset from the place, in cells. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct ReachCase {
    const char* name;
    const char* sprite;  // "" for a hiding place without one
    float dx;
    float dy;
    bool hides;
};

class HidingReachTest : public HidingTest, public ::testing::WithParamInterface<ReachCase> {};

// The pool table is 10 wide, so the limit is 10/2 + 4 = 9: an offset of 8.9 hides and 9.0 doesn't.
// The seat is 5 wide and 5/2 truncates to 2, which gives 6: 5.9 hides and 6.2 doesn't, though an
// untruncated 2.5 would have let it in.
TEST_P(HidingReachTest, HidesOnlyWithinReachOfTheSprite) {
    const ReachCase& c = GetParam();
    const Vec2 placeAt(40.0f, 15.0f);
    Player* player = makePlayer(Vec2(placeAt.x + c.dx, placeAt.y + c.dy));
    HidingPlace* place = makeHidingPlace(c.sprite, placeAt);
    world().setRoom(0);
    frame();

    pressAndRelease(KeyCode::H);

    EXPECT_EQ(place->isOccupied(), c.hides);
    EXPECT_EQ(player->isActive(), !c.hides);
    EXPECT_EQ(logCount(NOWHERE), c.hides ? 0 : 1);
    // Only the pool table changes its label when occupied; the seat keeps its own.
    if (std::string(c.sprite) == "pooltable") {
        EXPECT_EQ(label(place), c.hides ? "pooltablehid" : "pooltable");
    }
}

// Reach: dx < width/2 + 4, dy <= height/2 + 2, halves truncated.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidingReachTest,
    ::testing::Values(ReachCase{"PoolAtBothLimits", "pooltable", 8.9f, 3.0f, true},
                      ReachCase{"PoolAtBothLimitsOtherSide", "pooltable", -8.9f, -3.0f, true},
                      ReachCase{"PoolDx9", "pooltable", 9.0f, 0.0f, false},
                      ReachCase{"PoolDyPastTruncatedHalf", "pooltable", 0.0f, 3.2f, false},
                      ReachCase{"SeatJustInside", "dunkin", 5.9f, 0.0f, true},
                      ReachCase{"SeatPastTruncatedHalf", "dunkin", 6.2f, 0.0f, false},
                      ReachCase{"NoSprite", "", 0.0f, 0.0f, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(HidingTest, PoolTableCoversAndUncoversThePlayerInPlace) {
    // Eight columns from the table is within reach (8 < 9) but outside the drawn sprite, which
    // covers columns 35 to 44. The cell therefore shows the player itself, and a blank there later
    // means the player is gone, not covered.
    const Vec2 spot(48.0f, 15.0f);
    Player* player = makePlayer(spot);
    HidingPlace* table = makeHidingPlace("pooltable", Vec2(40.0f, 15.0f));
    world().setRoom(0);
    frame();
    ASSERT_EQ(shownAt(spot), '@');
    ASSERT_EQ(screen().find(15, "##########"), 35);
    const std::string logBefore = logText();

    pressAndRelease(KeyCode::H);
    EXPECT_TRUE(table->isOccupied());
    EXPECT_EQ(label(table), "pooltablehid");
    EXPECT_FALSE(player->isActive());
    EXPECT_TRUE(world().inactiveObjects().contains(player));
    EXPECT_EQ(screen().find(15, "=========="), 35);
    EXPECT_EQ(shownAt(spot), ' ');

    pressAndRelease(KeyCode::H);
    EXPECT_FALSE(table->isOccupied());
    EXPECT_EQ(label(table), "pooltable");
    EXPECT_TRUE(player->isActive());
    EXPECT_EQ(player->getPosition(), spot);
    EXPECT_EQ(screen().find(15, "##########"), 35);
    EXPECT_EQ(shownAt(spot), '@');
    // Neither hiding nor leaving says anything.
    EXPECT_EQ(logText(), logBefore);
}

TEST_F(HidingTest, OtherFurnitureTurnsRedForEveryoneSharingItsSprite) {
    Player* player = makePlayer(Vec2(30.0f, 10.0f));
    HidingPlace* seat = makeHidingPlace("dunkin", Vec2(30.0f, 12.0f));
    HidingPlace* twin = makeHidingPlace("dunkin", Vec2(60.0f, 20.0f));
    world().setRoom(0);
    frame();
    // Found once, before any press: hiding changes the colour and not the text, so the same cell
    // can be read again as red and then yellow.
    const int twinColumn = screen().find(20, "hhhhh");
    ASSERT_GE(twinColumn, 0);

    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());
    EXPECT_EQ(seat->getSprite()->getColor(), qv::Color::Red);
    EXPECT_EQ(label(seat), "dunkin");
    // The far one is free, but drawn with the same sprite.
    EXPECT_FALSE(twin->isOccupied());
    EXPECT_EQ(screen().at(twinColumn, 20).color, qv::Color::Red);

    pressAndRelease(KeyCode::H);
    EXPECT_TRUE(player->isActive());
    // The file says white; leaving always shows the free colour.
    EXPECT_EQ(seat->getSprite()->getColor(), qv::Color::Yellow);
    EXPECT_EQ(screen().at(twinColumn, 20).color, qv::Color::Yellow);
}

TEST_F(HidingTest, HiddenPlayerCannotWalkTakeKeysChargeOrQuit) {
    // The key lies on the player's own spot and the station is two columns away, so when neither
    // responds the cause is hiding and not distance.
    const Vec2 spot(20.0f, 10.0f);
    Player* player = makePlayer(spot);
    makeHidingPlace("pooltable", Vec2(20.0f, 12.0f));
    auto* key = new Key();
    key->setName("Mail Room");
    key->setPosition(spot);
    key->setRoomNumber(0);
    auto* station = new ChargingStation();
    station->setPosition(Vec2(22.0f, 10.0f));
    station->setRoomNumber(0);
    int startScreens = 0;
    ScreenFlow::setStartScreenOpener([&startScreens] { ++startScreens; });
    world().setRoom(0);

    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());

    press(KeyCode::W);
    frame(10);
    release(KeyCode::W);
    frame();
    EXPECT_EQ(player->getPosition(), spot);

    pressAndRelease(KeyCode::Space);
    EXPECT_EQ(player->getKeyCount(), 0);
    EXPECT_EQ(world().objectsOfType("Key").getCount(), 1);
    EXPECT_EQ(logCount("Key: Mail Room"), 0);

    // Holding C next to the station while hidden: the battery only drains.
    press(KeyCode::C);
    frame(100);
    release(KeyCode::C);
    frame();
    const int steps = qv::GameManager::instance().getStepCount();
    // One point goes at step 0 and at each 25th step after it. With 110 steps run, numbered 0 to
    // 109, that is 109 / 25 + 1 = 5 points, at 0, 25, 50, 75 and 100, and the battery shows 95.
    // Any charge gained from C would break the equality.
    const int drained = (steps - 1) / 25 + 1;  // steps 0, 25, 50, ... so far
    EXPECT_EQ(player->getBatteryView()->getValue(), 100 - drained);

    pressAndRelease(KeyCode::Q);
    EXPECT_EQ(startScreens, 0);
    // Giving up would have ended the level, so the player and the key must both still be in the
    // world.
    ASSERT_TRUE(world().inactiveObjects().contains(player));
    EXPECT_TRUE(world().activeObjects().contains(key));

    pressAndRelease(KeyCode::H);
    EXPECT_TRUE(player->isActive());
    EXPECT_EQ(player->getPosition(), spot);
    EXPECT_EQ(player->getKeyCount(), 0);
}

TEST_F(HidingTest, ReleaseWhileHiddenNeverReachesThePlayer) {
    Player* player = makePlayer(Vec2(20.0f, 10.0f));
    // Below the player, clear of its path.
    makeHidingPlace("pooltable", Vec2(20.0f, 12.5f));
    world().setRoom(0);

    press(KeyCode::A);
    frame(2);
    // Two frames at 0.75 a frame: 20 - 1.5 = 18.5. The place is then 1.5 across and 2.5 down,
    // still within reach.
    ASSERT_FLOAT_EQ(player->getPosition().x, 18.5f);

    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());
    release(KeyCode::A);
    frame(3);
    EXPECT_EQ(player->getPosition(), Vec2(18.5f, 10.0f));

    // Out again: the press frame still walks on the old A; the release of H
    // stops the walk, but A's share of the direction stays.
    pressAndRelease(KeyCode::H);
    ASSERT_TRUE(player->isActive());
    const Vec2 out = player->getPosition();
    // One step of 0.75 from 18.5, taken in the frame of the press; the frame of the release adds
    // none.
    EXPECT_FLOAT_EQ(out.x, 17.75f);

    press(KeyCode::W);
    frame();
    // W alone would only move the player up by 0.5. The step is diagonal because the share of A is
    // still in the direction, its release having come while the player was inactive.
    EXPECT_FLOAT_EQ(player->getPosition().x, out.x - 0.75f);
    EXPECT_FLOAT_EQ(player->getPosition().y, out.y - 0.5f);
}

// Both tables are 3 across and 2 down from the player, so both answer the same press. Each flips
// its own flag once, while the player is hidden and brought out again and ends up active, with no
// message logged. The second press frees both tables in the same way.
TEST_F(HidingTest, TwoPlacesInReachHideAndUnhideInOnePress) {
    Player* player = makePlayer(Vec2(23.0f, 10.0f));
    HidingPlace* first = makeHidingPlace("pooltable", Vec2(20.0f, 12.0f));
    HidingPlace* second = makeHidingPlace("pooltable", Vec2(26.0f, 12.0f));
    world().setRoom(0);

    pressAndRelease(KeyCode::H);
    EXPECT_TRUE(first->isOccupied());
    EXPECT_TRUE(second->isOccupied());
    EXPECT_EQ(label(first), "pooltablehid");
    EXPECT_EQ(label(second), "pooltablehid");
    EXPECT_TRUE(player->isActive());
    EXPECT_EQ(logCount(NOWHERE), 0);

    pressAndRelease(KeyCode::H);
    EXPECT_FALSE(first->isOccupied());
    EXPECT_FALSE(second->isOccupied());
    EXPECT_EQ(label(first), "pooltable");
    EXPECT_EQ(label(second), "pooltable");
    EXPECT_TRUE(player->isActive());
}

}  // namespace
