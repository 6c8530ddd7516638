/*
 * Runs the ghost and its spawner through engine frames and checks speed, sprite, catching,
 * lifetime, hiding and spawning against worked positions. The fixture installs a game-over opener
 * that records what the world held instead of making a screen. Tests place player, hiding place
 * and ghost with the helpers, choose room 0, then advance time with frame() or hand the spawner a
 * step event directly. Where keys are picked up, the ghost is made afterwards, because the pickup
 * takes frames in which a ghost would already move. Results are read from the objects, the world's
 * two lists and the velocity lines in the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Object.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/HidingPlace.h"
#include "game/Key.h"
#include "game/Player.h"
#include "game/ScreenFlow.h"
#include "game/Spirit.h"
#include "game/SpiritSpawner.h"
#include "support/FrameHarness.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

// The number the next frame's step will carry, so frame(n - stepCount()) runs through step n - 1.
// For example, frame(330 - stepCount()) ends with step 329 done and step 330 still to come.
int stepCount() { return qv::GameManager::instance().getStepCount(); }

// What the world held when the game-over screen was asked for.
struct GameOverRecord {
    // More than one call would show up here, since the opener adds to this count while it
    // overwrites the two below.
    int calls = 0;
    int players = 0;
    int spirits = 0;
};

class SpiritTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // One fixture file goes under four labels, so the tests tell the ghost's sprites apart by
        // label and not by their picture.
        for (const char* label : {"tolvak", "tolvak_back", "tolvak_right", "tolvak_left"}) {
            loadFixtureSprite("ghost-tolvak.txt", label);
        }
        loadFixtureSprite("hide-pooltable.txt", "pooltable");
        loadFixtureSprite("hide-pooltablehid.txt", "pooltablehid");
        // The counts are taken inside the callback because the caught player and ghost are still
        // in the world at that moment; once the frame is over the lists are empty.
        ScreenFlow::setGameOverScreenOpener([this] {
            ++gameOver.calls;
            gameOver.players = countOfType("Player");
            gameOver.spirits = countOfType("Spirit");
        });
    }

    void TearDown() override {
        // The opener captures this fixture, so it must be dropped before the fixture is destroyed,
        // or a later game over would call into a dead object.
        ScreenFlow::setGameOverScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    // Both lists are walked because objects that are put away, such as a ghost between appearances
    // or a hidden player, sit in the inactive one.
    static int countOfType(const std::string& type) {
        int count = 0;
        for (const qv::ObjectArray* array : {&world().activeObjects(), &world().inactiveObjects()}) {
            for (int i = 0; i < array->getCount(); ++i) {
                count += (*array)[i]->getType() == type ? 1 : 0;
            }
        }
        return count;
    }

    // Fetches the ghost that a SpiritSpawner made, for tests that build none themselves. It
    // returns the first match, active or not, and null when there is none, so callers assert on it
    // first. The cast relies on the type string belonging to Spirit objects.
    static Spirit* findGhost() {
        for (const qv::ObjectArray* array : {&world().activeObjects(), &world().inactiveObjects()}) {
            for (int i = 0; i < array->getCount(); ++i) {
                if ((*array)[i]->getType() == "Spirit") {
                    return static_cast<Spirit*>((*array)[i]);
                }
            }
        }
        return nullptr;
    }

    Player* makePlayer(Vec2 where) {
        auto* player = new Player();
        // Room 0 is set here but becomes the current room only when the test calls
        // world().setRoom(0).
        player->setRoomNumber(0);
        player->setPosition(where);
        return player;
    }

    // Keys laid at the player's feet and picked up with SPACE.
    void giveKeys(Player* player, int count) {
        for (int i = 0; i < count; ++i) {
            auto* key = new Key();
            key->setName("Key " + std::to_string(i));
            // All keys lie on the player's exact position, so a single SPACE has to pick up the
            // whole pile. With a count of 0 the press still happens and the check expects no keys.
            key->setPosition(player->getPosition());
            key->setRoomNumber(0);
        }
        pressAndRelease(KeyCode::Space);
        // An ASSERT in a helper leaves just the helper, not the calling test, so a failed pickup
        // is reported and the test runs on.
        ASSERT_EQ(player->getKeyCount(), count);
    }

    // Unlike the player and the pool table, the ghost is given no room number here.
    Spirit* makeGhost(Vec2 where) {
        auto* ghost = new Spirit();
        ghost->setPosition(where);
        return ghost;
    }

    // The hiding tests put this two rows below the player, near enough for H to hide the player
    // there.
    HidingPlace* makePoolTable(Vec2 where) {
        auto* place = new HidingPlace();
        place->setSprite(qv::ResourceManager::instance().findSprite("pooltable"), true);
        place->setPosition(where);
        place->setRoomNumber(0);
        return place;
    }

    // An object without a sprite yields an empty string, so a comparison with a label fails
    // instead of dereferencing null.
    static std::string label(const qv::Object* object) {
        return object->getSprite() != nullptr ? object->getSprite()->getLabel() : std::string();
    }

    GameOverRecord gameOver;
};

// ---- speed and heading -------------------------------------------------

struct SpeedCase {
    int keys;
    // Columns moved per frame when chasing sideways; a purely vertical chase goes at half of this.
    float speed;
};

class SpiritSpeedTest : public SpiritTest, public ::testing::WithParamInterface<SpeedCase> {};

// Each case measures one sideways and one vertical frame. With 2 keys the speed is 0.2, so the
// ghost goes from x 20 to 20.2, and after being moved below the player it rises from y 27 to 26.9.
TEST_P(SpiritSpeedTest, KeysHeldSetTheSpeedAndVerticalIsHalf) {
    const SpeedCase& c = GetParam();
    Player* player = makePlayer(Vec2(60.0f, 15.0f));
    giveKeys(player, c.keys);
    world().setRoom(0);

    Spirit* ghost = makeGhost(Vec2(20.0f, 15.0f));
    frame();
    EXPECT_FLOAT_EQ(ghost->getSpeed(), c.speed);
    EXPECT_FLOAT_EQ(ghost->getDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(ghost->getDirection().y, 0.0f);
    EXPECT_FLOAT_EQ(ghost->getPosition().x, 20.0f + c.speed);
    EXPECT_FLOAT_EQ(ghost->getPosition().y, 15.0f);

    // Straight below the player: up at half the speed.
    ghost->setPosition(Vec2(60.0f, 27.0f));
    frame();
    EXPECT_FLOAT_EQ(ghost->getSpeed(), c.speed * 0.5f);
    EXPECT_FLOAT_EQ(ghost->getDirection().x, 0.0f);
    EXPECT_FLOAT_EQ(ghost->getDirection().y, -1.0f);
    EXPECT_FLOAT_EQ(ghost->getPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(ghost->getPosition().y, 27.0f - c.speed * 0.5f);
}

// The speed rises by 0.1 with every second key, from 0.1 at 0 or 1 key to 0.4 at 6, and 8 keys
// give no more than 6.
INSTANTIATE_TEST_SUITE_P(Table, SpiritSpeedTest,
                         ::testing::Values(SpeedCase{0, 0.1f}, SpeedCase{1, 0.1f}, SpeedCase{2, 0.2f},
                                           SpeedCase{3, 0.2f}, SpeedCase{4, 0.3f}, SpeedCase{5, 0.3f},
                                           SpeedCase{6, 0.4f}, SpeedCase{8, 0.4f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return "Keys" + std::to_string(info.param.keys);
                         });

class SpiritBeyondTheTableTest : public SpiritTest, public ::testing::WithParamInterface<int> {};

// Past the table's 8 keys the ghost goes at the 8-key speed. Keeping the
// previous frame's speed instead would carry each vertical frame's halving
// into the next frame and slow it towards a standstill.
TEST_P(SpiritBeyondTheTableTest, KeepsTheEightKeySpeedThroughVerticalFrames) {
    Player* player = makePlayer(Vec2(40.0f, 15.0f));
    giveKeys(player, GetParam());
    world().setRoom(0);
    Spirit* ghost = makeGhost(Vec2(20.0f, 15.0f));

    // The ghost is put back before each frame, so every round has the same geometry and
    // differences can come only from state kept between frames. A halving carried over would
    // already read 0.1 instead of 0.2 in the second vertical frame.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Straight below the player, twice: vertical at half speed.
        for (int i = 0; i < 2; ++i) {
            ghost->setPosition(Vec2(40.0f, 27.0f));
            frame();
            EXPECT_FLOAT_EQ(ghost->getSpeed(), 0.2f);
            EXPECT_FLOAT_EQ(ghost->getPosition().y, 27.0f - 0.2f);
        }
        // Level with the player: the full speed again.
        ghost->setPosition(Vec2(20.0f, 15.0f));
        frame();
        EXPECT_FLOAT_EQ(ghost->getSpeed(), 0.4f);
        EXPECT_FLOAT_EQ(ghost->getPosition().x, 20.4f);
    }
}

// 9 is the first count past the table. The capacity case also needs the player to hold that many
// keys, or giveKeys fails.
INSTANTIATE_TEST_SUITE_P(Keys, SpiritBeyondTheTableTest, ::testing::Values(9, Player::KEY_CAPACITY),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Keys" + std::to_string(info.param);
                         });

struct HeadingCase {
    const char* name;
    Vec2 toPlayer;  // player position minus ghost position
    // Label expected after one frame. The vertical share of the unit heading decides it: 6.2 rows
    // halve to 3.1, and 3.1 / sqrt(100 + 9.61) is 0.296, which still gives a side sprite, while
    // 6.4 rows give 0.305 and a vertical one.
    const char* sprite;
};

class SpiritHeadingTest : public SpiritTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(SpiritHeadingTest, SpriteFollowsTheHeading) {
    const HeadingCase& c = GetParam();
    const Vec2 at(40.0f, 15.0f);
    makePlayer(at);
    world().setRoom(0);
    // Subtracting the wanted vector puts the ghost on the far side: for (0, -10) it stands at (40,
    // 25), below the player, and must head up.
    Spirit* ghost = makeGhost(at - c.toPlayer);
    // The starting label is the one that the two downward cases expect, so the remaining cases
    // also prove that the sprite was switched.
    ASSERT_EQ(label(ghost), "tolvak");

    frame();
    EXPECT_EQ(label(ghost), c.sprite);
}

// With vertical motion halved, a heading of (10, 6.2) points 0.296 down
// (a side sprite) and (10, 6.4) 0.305 down.
INSTANTIATE_TEST_SUITE_P(
    Table, SpiritHeadingTest,
    ::testing::Values(HeadingCase{"Right", Vec2(10.0f, 0.0f), "tolvak_right"},
                      HeadingCase{"Left", Vec2(-10.0f, 0.0f), "tolvak_left"},
                      HeadingCase{"Up", Vec2(0.0f, -10.0f), "tolvak_back"},
                      HeadingCase{"Down", Vec2(0.0f, 10.0f), "tolvak"},
                      HeadingCase{"SlightlyDownRight", Vec2(10.0f, 6.2f), "tolvak_right"},
                      HeadingCase{"SlightlyDownLeft", Vec2(-10.0f, 6.2f), "tolvak_left"},
                      HeadingCase{"SlightlyUpRight", Vec2(10.0f, -6.2f), "tolvak_right"},
                      HeadingCase{"MostlyDown", Vec2(10.0f, 6.4f), "tolvak"},
                      HeadingCase{"MostlyUp", Vec2(-10.0f, -6.4f), "tolvak_back"}),
    [](const ::testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// With no keys the base speed is 0.1, halved to 0.05 straight up, and the velocity is heading
// times speed, (0, -0.05). The log text is compared exactly, so its spacing and six decimals
// matter.
TEST_F(SpiritTest, ChasingHauntsThePlayerAndLogsTheVelocity) {
    Player* player = makePlayer(Vec2(40.0f, 15.0f));
    world().setRoom(0);
    Spirit* ghost = makeGhost(Vec2(40.0f, 25.0f));
    ASSERT_FALSE(player->isHaunted());

    frame();
    EXPECT_TRUE(player->isHaunted());
    EXPECT_FLOAT_EQ(ghost->getVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(ghost->getVelocity().y, -0.05f);
    EXPECT_FLOAT_EQ(ghost->getSpeed(), 0.05f);
    EXPECT_EQ(label(ghost), "tolvak_back");
    EXPECT_EQ(logCount("Velo: (0.000000,-0.050000) Dir: (0.000000, -1.000000), speed: 0.050000"), 1);

    // From a level position two frames give the same velocity, hence two identical lines. The
    // earlier vertical line has different text and is not counted.
    ghost->setPosition(Vec2(10.0f, 15.0f));
    frame(2);
    EXPECT_EQ(logCount("Velo: (0.100000,0.000000) Dir: (1.000000, 0.000000), speed: 0.100000"), 2);
}

// ---- catching ------------------------------------------------------------

struct CatchCase {
    const char* name;
    // Whole distances are compared after truncation: (-1.9, 0.9) becomes 1 column and 0 rows and
    // is a catch, while exactly 2 columns or 1 row is not.
    Vec2 offset;  // ghost position minus player position
    bool caught;
};

class SpiritCatchTest : public SpiritTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(SpiritCatchTest, ReachingTheVisiblePlayerEndsTheGame) {
    const CatchCase& c = GetParam();
    const Vec2 at(10.0f, 10.0f);
    Player* player = makePlayer(at);
    auto* elsewhere = new qv::Object();  // furniture of another room
    // An inactive object of room 3 shows how far the clearing goes: a catch must empty the
    // inactive list too, not just the current room.
    elsewhere->setRoomNumber(3);
    world().setRoom(0);
    ASSERT_FALSE(elsewhere->isActive());
    makeGhost(at + c.offset);

    // The check has to use the position from before this frame's move. A ghost starting 2 columns
    // away ends the frame at 1.9, which would truncate to 1 and count as a catch, yet that case
    // expects none.
    frame();
    if (c.caught) {
        EXPECT_EQ(gameOver.calls, 1);
        // Queued, not yet gone, while the next screen is made.
        EXPECT_EQ(gameOver.players, 1);
        EXPECT_EQ(gameOver.spirits, 1);
        EXPECT_EQ(world().activeObjects().getCount(), 0);
        EXPECT_EQ(world().inactiveObjects().getCount(), 0);
    } else {
        EXPECT_EQ(gameOver.calls, 0);
        EXPECT_TRUE(world().activeObjects().contains(player));
        EXPECT_TRUE(world().inactiveObjects().contains(elsewhere));
        EXPECT_EQ(countOfType("Spirit"), 1);
    }
}

// Caught when the truncated distances are below 2 columns and 1 row.
INSTANTIATE_TEST_SUITE_P(
    Table, SpiritCatchTest,
    ::testing::Values(CatchCase{"OneColumn", Vec2(1.0f, 0.0f), true},
                      CatchCase{"AlmostTwoColumnsAlmostOneRow", Vec2(-1.9f, 0.9f), true},
                      CatchCase{"OnThePlayer", Vec2(0.0f, 0.0f), true},
                      CatchCase{"TwoColumns", Vec2(2.0f, 0.0f), false},
                      CatchCase{"TwoColumnsLeft", Vec2(-2.0f, 0.0f), false},
                      CatchCase{"OneRow", Vec2(0.0f, 1.0f), false},
                      CatchCase{"OneRowAbove", Vec2(0.5f, -1.0f), false}),
    [](const ::testing::TestParamInfo<CatchCase>& info) { return std::string(info.param.name); });

// ---- lifetime and hiding -------------------------------------------------

TEST_F(SpiritTest, AppearanceLasts180FramesAndStartsAfreshNextTime) {
    // 70 columns apart, the ghost covers about 18 in its 180 frames at 0.1, so no catch can cut
    // the appearance short.
    Player* player = makePlayer(Vec2(75.0f, 10.0f));
    world().setRoom(0);
    Spirit* ghost = makeGhost(Vec2(5.0f, 10.0f));

    for (int round = 0; round < 2; ++round) {
        frame(179);
        EXPECT_TRUE(ghost->isActive()) << round;
        EXPECT_TRUE(player->isHaunted()) << round;
        // The 180th frame both puts the ghost away and lifts the haunting from the player.
        frame();
        EXPECT_FALSE(ghost->isActive()) << round;
        EXPECT_FALSE(player->isHaunted()) << round;
        const Vec2 gone = ghost->getPosition();
        frame(5);
        EXPECT_EQ(ghost->getPosition(), gone);

        ghost->setPosition(Vec2(5.0f, 10.0f));
        // Toggling brings the ghost back without the spawner. The second round needs the full 179
        // frames again, which fails if the count is not reset between appearances.
        world().toggleActive(ghost);
    }
    EXPECT_EQ(gameOver.calls, 0);
}

TEST_F(SpiritTest, HiddenPlayerMakesTheGhostDriftPastAndPauseBesideIt) {
    const Vec2 at(53.0f, 10.0f);
    Player* player = makePlayer(at);
    makePoolTable(Vec2(53.0f, 12.0f));
    world().setRoom(0);
    Spirit* ghost = makeGhost(Vec2(50.0f, 10.0f));
    frame();
    ASSERT_TRUE(player->isHaunted());
    const int veloLines = logCount("Velo: (0.100000,0.000000) Dir: (1.000000, 0.000000), speed: 0.100000");
    ASSERT_EQ(veloLines, 1);

    // The hiding takes effect before the ghost steers in that same frame; otherwise a second
    // velocity line would reach the log and the check below would fail.
    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());
    // One frame before the hiding, two inside pressAndRelease and these 78 make 81. At 0.1 a frame
    // the ghost moves 8.1 columns, from 50 to 58.1, on the heading and speed it had when the
    // player vanished.
    frame(78);  // 81 frames in all: the ghost is 5 columns past the player
    EXPECT_FALSE(player->isHaunted());
    EXPECT_FLOAT_EQ(ghost->getDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(ghost->getDirection().y, 0.0f);
    EXPECT_NEAR(ghost->getPosition().x, 50.0f + 0.1f * 81, 1e-3);
    EXPECT_FLOAT_EQ(ghost->getPosition().y, 10.0f);
    EXPECT_EQ(gameOver.calls, 0);
    // No steering, hence no velocity lines, while the player hides.
    EXPECT_EQ(logText().find("Velo: ", logText().find("Velo: ") + 1), std::string::npos);

    // About 40 of the frames were spent within catch distance and did not count.
    frame(215 - stepCount());
    // The catch zone spans x 51 to 55, and 4 columns at 0.1 take 40 frames that do not count. The
    // 180-frame life therefore ends near step 220, and 5 steps on either side absorb rounding at
    // the zone's edges.
    EXPECT_TRUE(ghost->isActive());
    frame(225 - stepCount());
    EXPECT_FALSE(ghost->isActive());
}

TEST_F(SpiritTest, GhostWaitsOnAHiddenPlayerAndCatchesItComingOut) {
    const Vec2 at(30.0f, 10.0f);
    Player* player = makePlayer(at);
    auto* spawner = new SpiritSpawner();
    makePoolTable(Vec2(30.0f, 12.0f));
    world().setRoom(0);
    Spirit* ghost = findGhost();
    ASSERT_NE(ghost, nullptr);
    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());

    // Out for the first time, so with no heading yet: it stays put.
    spawner->handleEvent(qv::EventStep(150));
    ASSERT_TRUE(ghost->isActive());
    ghost->setPosition(Vec2(30.5f, 10.0f));
    // No further spawns to interfere with the wait.
    world().queueDelete(spawner);
    // These frames exceed the 180-frame life, but half a column from the hidden player the count
    // stands still. They also pass the real step 150, which would toggle the ghost if the spawner
    // were still there.
    frame(300);
    EXPECT_TRUE(ghost->isActive());
    EXPECT_FALSE(player->isHaunted());
    EXPECT_EQ(gameOver.calls, 0);

    // The second H brings the player out, and the ghost waiting within catch distance ends the
    // game in that very frame.
    press(KeyCode::H);
    frame();
    EXPECT_EQ(gameOver.calls, 1);
    EXPECT_EQ(world().activeObjects().getCount(), 0);
}

// ---- spawning ------------------------------------------------------------

TEST_F(SpiritTest, SpawnerActsOnlyOnSteps150Mod450) {
    makePlayer(Vec2(40.0f, 15.0f));
    auto* spawner = new SpiritSpawner();
    Spirit* ghost = findGhost();
    ASSERT_NE(ghost, nullptr);
    ASSERT_FALSE(ghost->isActive());

    struct StepCase {
        int step;
        bool spawns;
    };
    // The spawner acts when the step number modulo 450 is 150, so 600 and 1050 qualify while 300
    // and 450 do not.
    const StepCase cases[] = {{0, false},   {149, false}, {150, true},   {151, false}, {300, false},
                              {450, false}, {599, false}, {600, true},   {1050, true}, {1051, false}};
    bool active = false;
    for (const StepCase& c : cases) {
        EXPECT_EQ(spawner->handleEvent(qv::EventStep(c.step)), 1) << c.step;
        // A spawn toggles the ghost rather than switching it on: 150 brings it out, 600 puts it
        // away and 1050 brings it out again. The step event is answered with 1 whether or not it
        // spawns.
        active = c.spawns ? !active : active;
        EXPECT_EQ(ghost->isActive(), active) << c.step;
    }
}

TEST_F(SpiritTest, SpawnSpotIsAtLeastTenCellsAwayAndStopsTheGhost) {
    // Close to the corner many spots fall off the world. The halves are exact in a float, so
    // whole-cell offsets come out without rounding and can be compared exactly.
    const Vec2 at(2.5f, 2.5f);
    makePlayer(at);
    auto* spawner = new SpiritSpawner();
    Spirit* ghost = findGhost();
    ASSERT_NE(ghost, nullptr);

    int outside = 0;
    for (int i = 0; i < 200; ++i) {
        const bool wasActive = ghost->isActive();
        // A heading and speed are set before each spawn to show that the spawn zeroes the speed
        // and leaves the heading alone.
        ghost->setDirection(Vec2(0.6f, 0.8f));
        ghost->setSpeed(0.3f);
        spawner->handleEvent(qv::EventStep(150));

        // A ghost still out is put away: the toggle.
        ASSERT_NE(ghost->isActive(), wasActive) << i;
        EXPECT_EQ(ghost->getSpeed(), 0.0f);
        EXPECT_EQ(ghost->getDirection(), Vec2(0.6f, 0.8f));
        const double dx = ghost->getPosition().x - at.x;
        const double dy = ghost->getPosition().y - at.y;
        // With at most 6 rows between them, a distance of 10 needs at least 8 columns: (8, 6) is
        // exactly 10, (7, 6) only about 9.2. A spot to the left is therefore at x -5.5 or less.
        ASSERT_GE(std::sqrt(dx * dx + dy * dy), 10.0) << i;
        // Whole cells from the player: x within 10, y within 6.
        EXPECT_EQ(dx, std::round(dx));
        EXPECT_EQ(dy, std::round(dy));
        EXPECT_LE(std::fabs(dx), 10.0);
        EXPECT_LE(std::fabs(dy), 6.0);
        outside += ghost->getPosition().x < 0.0f || ghost->getPosition().y < 0.0f ? 1 : 0;
    }
    // Spots off the world are kept as they are.
    EXPECT_GT(outside, 0);
}

TEST_F(SpiritTest, SpawnedGhostStandsThenChasesAndCatches) {
    Player* player = makePlayer(Vec2(10.0f, 10.0f));
    new SpiritSpawner();
    world().setRoom(0);
    Spirit* ghost = findGhost();
    ASSERT_NE(ghost, nullptr);

    // Steps 0 to 149 run here, so the ghost must still be away and nothing may have been steered.
    frame(150);
    EXPECT_FALSE(ghost->isActive());
    EXPECT_EQ(logText().find("Velo: "), std::string::npos);

    frame();  // step 150
    ASSERT_TRUE(ghost->isActive());
    const Vec2 spot = ghost->getPosition();
    // On the step it appears the ghost just stands; steering and haunting begin with the next
    // step.
    EXPECT_EQ(ghost->getSpeed(), 0.0f);
    EXPECT_FALSE(player->isHaunted());
    const double distance = std::hypot(spot.x - 10.0, spot.y - 10.0);
    EXPECT_GE(distance, 10.0);

    frame();  // step 151
    EXPECT_TRUE(player->isHaunted());
    EXPECT_GT(ghost->getSpeed(), 0.0f);
    EXPECT_LT(std::hypot(ghost->getPosition().x - 10.0, ghost->getPosition().y - 10.0), distance);

    // The step limit ends the loop when no catch comes. A ghost brought out on step 150 is put
    // away on step 330.
    while (gameOver.calls == 0 && stepCount() < 330) {
        frame();
    }
    EXPECT_EQ(gameOver.calls, 1);
    EXPECT_EQ(world().activeObjects().getCount(), 0);
}

TEST_F(SpiritTest, SpawnerBringsTheGhostOutForStepsUpTo329AndTogglesOneStillOut) {
    Player* player = makePlayer(Vec2(10.0f, 10.0f));
    new SpiritSpawner();
    makePoolTable(Vec2(10.0f, 12.0f));
    world().setRoom(0);
    Spirit* ghost = findGhost();
    ASSERT_NE(ghost, nullptr);
    pressAndRelease(KeyCode::H);
    ASSERT_FALSE(player->isActive());

    // Runs through step 150, on which the spawner acts. The player is already hidden by then, so
    // the ghost comes out with speed 0 and no steering.
    frame(151 - stepCount());
    ASSERT_TRUE(ghost->isActive());
    const Vec2 spot = ghost->getPosition();
    frame(330 - stepCount());  // through step 329
    EXPECT_TRUE(ghost->isActive());
    // Never steered: it stands where it came out.
    EXPECT_EQ(ghost->getPosition(), spot);
    // Steps 151 to 330 are the 180 frames of its life.
    frame();  // step 330
    EXPECT_FALSE(ghost->isActive());

    // Next time it sits on the hidden player, which holds its count...
    frame(601 - stepCount());  // through step 600
    ASSERT_TRUE(ghost->isActive());
    // Without the held count the ghost of step 600 would be gone after step 780, long before the
    // spawn on step 1050.
    ghost->setPosition(player->getPosition());
    frame(1050 - stepCount());  // through step 1049
    ASSERT_TRUE(ghost->isActive());
    // ... so the following spawn moves it and puts it away.
    frame();  // step 1050
    EXPECT_FALSE(ghost->isActive());
    EXPECT_GE(std::hypot(ghost->getPosition().x - 10.0, ghost->getPosition().y - 10.0), 10.0);
    EXPECT_EQ(gameOver.calls, 0);
}

}  // namespace
