/*
 * Plays out picking up keys, cycling through them and opening doors, with simulated key presses in
 * a running frame loop. A test lays out a player, keys and doors through the fixture's helpers,
 * sends SPACE or K, and then reads the outcome from the player's key ring, the door, the log, the
 * world's object lists and the drawn screen. The same SPACE press both takes keys and tries doors,
 * so the order in which objects are made matters. For that reason most door tests hand over the
 * keys before the door exists. Reach limits, lock states and unlock attempts are run from tables
 * of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>

#include <quorvane/Color.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/Door.h"
#include "game/Key.h"
#include "game/KeyView.h"
#include "game/Player.h"
#include "support/FrameHarness.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

// The case tables hold offsets from this point. It lies far enough from the screen edges for an
// offset of ten columns or rows to keep positive coordinates.
const Vec2 PLAYER_AT(40.0f, 15.0f);

// An object without a sprite yields an empty string, which lets LockTest compare sprite-less doors
// with the same code as drawn ones.
std::string label(const qv::Object* object) {
    return object->getSprite() != nullptr ? object->getSprite()->getLabel() : std::string();
}

class DoorKeyTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // Only the player's art is loaded for all tests. Keys and doors stay without sprites
        // unless a test loads theirs, and several cases depend on that.
        loadFixtureSprite("play-player.txt", "player");
    }

    // Makes room 0 current as its last step, once the player has its room and position. Helpers
    // called later build on that room.
    Player* makePlayer(Vec2 where = PLAYER_AT) {
        auto* player = new Player();
        player->setRoomNumber(0);
        player->setPosition(where);
        world().setRoom(0);
        return player;
    }

    Key* makeKey(const std::string& name, Vec2 where, int room = 0) {
        auto* key = new Key();
        key->setName(name);
        key->setPosition(where);
        key->setRoomNumber(room);
        // The current room is set again without changing it, after the key has its room number.
        // PickUpReachTest then expects a key of room 1 among the inactive objects and one of room
        // 0 among the active ones.
        world().setRoom(world().getCurrentRoom());
        return key;
    }

    // The sprite must have been loaded under this label beforehand. A null label leaves the door
    // without a sprite, which also changes its solid mode once it is unlocked: Passable instead of
    // Soft.
    Door* makeDoor(const std::string& keyName, Vec2 where, const char* sprite = nullptr) {
        auto* door = new Door(keyName);
        if (sprite != nullptr) {
            door->setSprite(qv::ResourceManager::instance().findSprite(sprite));
        }
        door->setPosition(where);
        door->setRoomNumber(0);
        // A new Door already starts locked. Locking it again after setSprite makes each test start
        // from the state setLocked gives for that sprite.
        door->setLocked(true);
        return door;
    }

    // Keys laid at the player's feet and taken with one SPACE press.
    void giveKeys(Player* player, const std::vector<std::string>& names) {
        // The player must hold no keys yet, since the final count is compared with the number of
        // names, and the list must fit the key ring. The last name becomes the current key. A
        // failed ASSERT here leaves only this helper, so the calling test would still run on.
        for (const std::string& name : names) {
            makeKey(name, player->getPosition());
        }
        pressAndRelease(KeyCode::Space);
        ASSERT_EQ(player->getKeyCount(), static_cast<int>(names.size()));
    }

    int keysInWorld() const { return world().objectsOfType("Key").getCount(); }
};

TEST_F(DoorKeyTest, KeyLiesUnderEverythingAndNeverBlocks) {
    loadFixtureSprite("play-key.txt", "key");
    // Made directly because makeKey would overwrite the name and position that the constructor
    // sets.
    auto* key = new Key();
    EXPECT_EQ(key->getType(), "Key");
    EXPECT_EQ(key->getName(), "");
    EXPECT_EQ(key->getPosition(), Vec2(50.0f, 6.0f));
    EXPECT_EQ(key->getSolidMode(), qv::SolidMode::Soft);
    EXPECT_EQ(key->getLayer(), 0);
    EXPECT_EQ(label(key), "key");
    EXPECT_FLOAT_EQ(key->getBox().getOrigin().x, -0.5f);

    // The player walks onto it and is drawn over it.
    Player* player = makePlayer(Vec2(48.5f, 6.0f));
    key->setRoomNumber(0);
    press(KeyCode::D);
    // Two frames cover the 1.5 columns from 48.5 to 50. The cell then shows the player's 'a'
    // instead of the key's 'k', although both stand there.
    frame(2);
    EXPECT_FLOAT_EQ(player->getPosition().x, 50.0f);
    EXPECT_EQ(screen().charAt(50, 6), 'a');
    release(KeyCode::D);
    frame();
    EXPECT_EQ(screen().charAt(50, 6), 'a');
    // Moving the player away uncovers the 'k' again: walking over a key does not take it, as that
    // needs SPACE.
    player->setPosition(Vec2(40.0f, 15.0f));
    frame();
    EXPECT_EQ(screen().charAt(50, 6), 'k');
}

struct PickUpCase {
    const char* name;
    Vec2 offset;  // key position minus player position
    int room;     // of the key; the player is in room 0
    bool taken;
};

class PickUpReachTest : public DoorKeyTest, public ::testing::WithParamInterface<PickUpCase> {};

// Each difference loses its fraction before it is compared. An offset of 5.9 becomes 5 and is
// below 6, while 6.0 stays 6 and is out; vertically 2.9 becomes 2 and is below 3. Both axes must
// pass, so (5.9, 3.0) fails on its rows alone. Truncation goes toward zero, which makes the
// negative side behave the same.
TEST_P(PickUpReachTest, TakesKeysWithinTruncatedSixByThree) {
    const PickUpCase& c = GetParam();
    Player* player = makePlayer();
    // No "key" sprite loaded: an undrawn key is taken all the same.
    Key* key = makeKey("Mail Room", PLAYER_AT + c.offset, c.room);
    ASSERT_EQ(key->getSprite(), nullptr);

    pressAndRelease(KeyCode::Space);

    EXPECT_EQ(player->getKeyCount(), c.taken ? 1 : 0);
    // Asking for a slot that holds no key gives an empty string, so this line also covers the
    // cases where nothing is taken.
    EXPECT_EQ(player->getHeldKey(0), c.taken ? "Mail Room" : "");
    EXPECT_EQ(logCount("Key: Mail Room"), c.taken ? 1 : 0);
    // A key in another room lies in the inactive list, so the search has to go there. The pointer
    // serves only as a value to look up, because a taken key is queued for deletion and must not
    // be read any more.
    const qv::ObjectArray& lying = c.room == 0 ? world().activeObjects() : world().inactiveObjects();
    EXPECT_EQ(lying.contains(key), !c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickUpReachTest,
                         ::testing::Values(PickUpCase{"Right5p9", Vec2(5.9f, 0.0f), 0, true},
                                           PickUpCase{"Right6", Vec2(6.0f, 0.0f), 0, false},
                                           PickUpCase{"Left5p9", Vec2(-5.9f, 0.0f), 0, true},
                                           PickUpCase{"Left6", Vec2(-6.0f, 0.0f), 0, false},
                                           PickUpCase{"Down2p9", Vec2(0.0f, 2.9f), 0, true},
                                           PickUpCase{"Down3", Vec2(0.0f, 3.0f), 0, false},
                                           PickUpCase{"Up2p9", Vec2(0.0f, -2.9f), 0, true},
                                           PickUpCase{"BothJustInside", Vec2(5.9f, 2.9f), 0, true},
                                           PickUpCase{"BothYOut", Vec2(5.9f, 3.0f), 0, false},
                                           PickUpCase{"SameSpotOtherRoom", Vec2(0.0f, 0.0f), 1, false}),
                         [](const ::testing::TestParamInfo<PickUpCase>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "5p9" for 5.9 in the tables.
                             return std::string(info.param.name);
                         });

TEST_F(DoorKeyTest, OnePressTakesEveryKeyInReachAndTheNewestIsShown) {
    Player* player = makePlayer();
    makeKey("Mail Room", PLAYER_AT + Vec2(2.0f, 0.0f));
    makeKey("Dunkin", PLAYER_AT + Vec2(-3.0f, 1.0f));
    makeKey("Far Away", PLAYER_AT + Vec2(20.0f, 0.0f));
    frame();
    // The label is on screen before any key is held, with nothing after its colon.
    EXPECT_NE(screen().find(1, " Current Key: "), -1);

    pressAndRelease(KeyCode::Space);

    EXPECT_EQ(player->getKeyCount(), 2);
    // The index counts from zero, so 1 is the second key taken. Keys are stored in the order they
    // were laid, and the newest becomes the current one.
    EXPECT_EQ(player->getCurrentKey(), 1);
    EXPECT_EQ(player->getHeldKey(0), "Mail Room");
    EXPECT_EQ(player->getHeldKey(1), "Dunkin");
    EXPECT_EQ(logCount("Key: Mail Room"), 1);
    EXPECT_EQ(logCount("Key: Dunkin"), 1);
    // Of the three keys laid, the one 20 columns away is out of reach and remains.
    EXPECT_EQ(keysInWorld(), 1);
    EXPECT_EQ(player->getKeyView()->getCaption(), "Current Key:Dunkin");
    EXPECT_NE(screen().find(1, " Current Key:Dunkin "), -1);
}

struct SamePassCase {
    const char* name;
    int keysInReach;
    int presses;  // SPACE KeyPressed events reaching one input pass
};

class SamePassPressesTest : public DoorKeyTest, public ::testing::WithParamInterface<SamePassCase> {};

// A taken key is only queued for deletion, so it is still in the world for
// the rest of the pass: a later press of that pass must not take it again.
TEST_P(SamePassPressesTest, EachKeyIsTakenOnce) {
    const SamePassCase& c = GetParam();
    Player* player = makePlayer();
    for (int i = 0; i < c.keysInReach; ++i) {
        // The keys lie one column apart from offset 0, so with at most two of them all are well
        // inside the reach of six columns.
        makeKey("Key " + std::to_string(i), PLAYER_AT + Vec2(static_cast<float>(i), 0.0f));
    }
    for (int i = 0; i < c.presses; ++i) {
        // Presses are queued directly so that they all arrive in the single frame below. Calling
        // pressAndRelease in a loop would not put them into one input pass.
        input.queueKey(sf::Event::KeyPressed, sf::Keyboard::Space);
    }
    frame();

    // The count follows the keys and not the presses: one key with five presses must give 1, with
    // the current index at 0.
    EXPECT_EQ(player->getKeyCount(), c.keysInReach);
    EXPECT_EQ(player->getCurrentKey(), c.keysInReach - 1);
    EXPECT_EQ(player->getHeldKey(c.keysInReach), "");
    for (int i = 0; i < c.keysInReach; ++i) {
        EXPECT_EQ(player->getHeldKey(i), "Key " + std::to_string(i));
        EXPECT_EQ(logCount("Key: Key " + std::to_string(i)), 1);
    }
    EXPECT_EQ(keysInWorld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SamePassPressesTest,
                         ::testing::Values(SamePassCase{"OneKeyTwoPresses", 1, 2},
                                           SamePassCase{"OneKeyFivePresses", 1, 5},
                                           SamePassCase{"TwoKeysTwoPresses", 2, 2}),
                         [](const ::testing::TestParamInfo<SamePassCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DoorKeyTest, FullKeyRingLeavesFurtherKeysLying) {
    Player* player = makePlayer();
    // The bound is inclusive on purpose: it lays one key more than the ring holds. The names
    // checked below assume a capacity of 10, with "Key 0" to "Key 9" taken and "Key 10" left over,
    // so they must change along with KEY_CAPACITY.
    for (int i = 0; i <= Player::KEY_CAPACITY; ++i) {
        makeKey("Key " + std::to_string(i), PLAYER_AT);
    }

    pressAndRelease(KeyCode::Space);

    EXPECT_EQ(player->getKeyCount(), Player::KEY_CAPACITY);
    EXPECT_EQ(player->getCurrentKey(), Player::KEY_CAPACITY - 1);
    EXPECT_EQ(player->getHeldKey(Player::KEY_CAPACITY - 1), "Key 9");
    EXPECT_EQ(player->getHeldKey(Player::KEY_CAPACITY), "");
    EXPECT_EQ(logCount("Key: Key 9"), 1);
    EXPECT_EQ(logCount("Key: Key 10"), 0);
    // Has to be an ASSERT, since the next line reads element 0 of the list.
    ASSERT_EQ(keysInWorld(), 1);
    EXPECT_EQ(static_cast<Key*>(world().objectsOfType("Key")[0])->getName(), "Key 10");

    // Another press with a full ring must neither drop a held key, replace one nor remove the key
    // on the floor.
    pressAndRelease(KeyCode::Space);
    EXPECT_EQ(player->getKeyCount(), Player::KEY_CAPACITY);
    EXPECT_EQ(keysInWorld(), 1);
    EXPECT_EQ(player->getKeyView()->getCaption(), "Current Key:Key 9");
}

TEST_F(DoorKeyTest, KCyclesThroughHeldKeysAndTheHudFollows) {
    Player* player = makePlayer();
    // With no keys held, K must leave the index at 0 and the caption empty after its colon.
    pressAndRelease(KeyCode::K);
    EXPECT_EQ(player->getCurrentKey(), 0);
    EXPECT_EQ(player->getKeyView()->getCaption(), "Current Key:");

    giveKeys(player, {"Mail Room", "Dunkin", "Stairs Door"});
    EXPECT_EQ(player->getCurrentKey(), 2);
    // After three keys the index is 2, so the first K wraps round to 0. The four presses then give
    // 0, 1, 2 and 0 again, which covers the wrap twice.
    for (const auto& [index, caption] : std::vector<std::pair<int, std::string>>{{0, "Current Key:Mail Room"},
                                                                                  {1, "Current Key:Dunkin"},
                                                                                  {2, "Current Key:Stairs Door"},
                                                                                  {0, "Current Key:Mail Room"}}) {
        pressAndRelease(KeyCode::K);
        EXPECT_EQ(player->getCurrentKey(), index);
        EXPECT_EQ(player->getKeyView()->getCaption(), caption);
        EXPECT_NE(screen().find(1, " " + caption + " "), -1) << caption;
    }
}

TEST_F(DoorKeyTest, NewDoorIsLockedAndHard) {
    auto* door = new Door("Mail Room");
    EXPECT_EQ(door->getType(), "Door");
    EXPECT_TRUE(door->isLocked());
    EXPECT_EQ(door->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_EQ(door->getKeyName(), "Mail Room");
}

// Expected state of one kind of door on both sides of the lock. An empty unlockedFile means there
// is no second sprite to load, because the label stays the same when the door opens.
struct LockCase {
    const char* lockedLabel;  // "" for a door without a sprite
    const char* unlockedLabel;
    const char* lockedFile;
    const char* unlockedFile;
    float lockedWidth;
    float unlockedWidth;
    qv::SolidMode unlockedMode;
};

class LockTest : public DoorKeyTest, public ::testing::WithParamInterface<LockCase> {};

// Goes from locked to unlocked and back, so the sprite, box and solid mode have to be restored as
// well as changed. For door_horiz the width runs from 4 to 6 and back to 4. A door without a
// sprite keeps a box one column wide throughout.
TEST_P(LockTest, LockFollowsSpriteAndSolidMode) {
    const LockCase& c = GetParam();
    const bool hasSprite = *c.lockedLabel != '\0';
    if (hasSprite) {
        loadFixtureSprite(c.lockedFile, c.lockedLabel);
        if (*c.unlockedFile != '\0') {
            loadFixtureSprite(c.unlockedFile, c.unlockedLabel);
        }
    }
    Door* door = makeDoor("Mail Room", Vec2(20.0f, 10.0f), hasSprite ? c.lockedLabel : nullptr);

    door->setLocked(false);
    EXPECT_FALSE(door->isLocked());
    EXPECT_EQ(door->getSolidMode(), c.unlockedMode);
    EXPECT_EQ(label(door), c.unlockedLabel);
    EXPECT_FLOAT_EQ(door->getBox().getWidth(), c.unlockedWidth);

    door->setLocked(true);
    EXPECT_TRUE(door->isLocked());
    EXPECT_EQ(door->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_EQ(label(door), c.lockedLabel);
    EXPECT_FLOAT_EQ(door->getBox().getWidth(), c.lockedWidth);
}

// The green fixtures are wider than the red ones, to show the box follows.
INSTANTIATE_TEST_SUITE_P(
    Sprites, LockTest,
    ::testing::Values(LockCase{"door_vert", "door_vert_green", "play-door-vert.txt", "play-door-vert-green.txt", 1.0f,
                               1.0f, qv::SolidMode::Soft},
                      LockCase{"door_horiz", "door_horiz_green", "play-door-horiz.txt", "play-door-horiz-green.txt",
                               4.0f, 6.0f, qv::SolidMode::Soft},
                      LockCase{"door_horiz_double", "door_horiz_double_green", "play-door-double.txt",
                               "play-door-double-green.txt", 8.0f, 10.0f, qv::SolidMode::Soft},
                      // Art that is no door sprite stays.
                      LockCase{"wardrobe", "wardrobe", "play-wardrobe.txt", "", 3.0f, 3.0f, qv::SolidMode::Soft},
                      LockCase{"", "", "", "", 1.0f, 1.0f, qv::SolidMode::Passable}),
    [](const ::testing::TestParamInfo<LockCase>& info) {
        // A test name cannot be empty, so the case without a sprite gets a name of its own.
        return *info.param.lockedLabel != '\0' ? std::string(info.param.lockedLabel) : std::string("NoSprite");
    });

TEST_F(DoorKeyTest, VerticalDoorBoxFollowsItsSprite) {
    loadFixtureSprite("play-door-vert.txt", "door_vert");
    loadFixtureSprite("play-door-vert-green.txt", "door_vert_green");
    Door* door = makeDoor("Mail Room", Vec2(20.0f, 10.0f), "door_vert");
    EXPECT_FLOAT_EQ(door->getBox().getHeight(), 3.0f);
    door->setLocked(false);
    EXPECT_FLOAT_EQ(door->getBox().getHeight(), 4.0f);
    // The box stays centred on the door's position: a height of 4 puts its origin 2 rows above.
    EXPECT_FLOAT_EQ(door->getBox().getOrigin().y, -2.0f);
}

struct UnlockReachCase {
    const char* name;
    Vec2 offset;  // door position minus player position
    bool opens;
};

class UnlockReachTest : public DoorKeyTest, public ::testing::WithParamInterface<UnlockReachCase> {};

// Truncated like the pick-up reach, but with a limit of ten on both axes: 9.9 becomes 9 and opens
// the door, 10.0 stays 10 and does not.
TEST_P(UnlockReachTest, OpensWithinTruncatedTenByTen) {
    const UnlockReachCase& c = GetParam();
    // Loaded under the name that isPlaying asks for below, so the sound can be checked in both
    // outcomes.
    loadTone("door");
    Player* player = makePlayer();
    giveKeys(player, {"Mail Room"});
    Door* door = makeDoor("Mail Room", PLAYER_AT + c.offset);

    pressAndRelease(KeyCode::Space);

    EXPECT_EQ(door->isLocked(), !c.opens);
    EXPECT_EQ(door->getSolidMode(), c.opens ? qv::SolidMode::Passable : qv::SolidMode::Hard);
    // The door logs this line on a SPACE press even when the player is out of reach; the lines "1"
    // and "3" follow only when the attempt gets further.
    EXPECT_EQ(logCount("Space event"), 1);  // the pick-up press came before the door
    EXPECT_EQ(logCount("1"), c.opens ? 1 : 0);
    EXPECT_EQ(logCount("3"), c.opens ? 1 : 0);
    EXPECT_EQ(isPlaying("door"), c.opens);
    // Keys are not used up.
    EXPECT_EQ(player->getKeyCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnlockReachTest,
                         ::testing::Values(UnlockReachCase{"Both9p9", Vec2(9.9f, 9.9f), true},
                                           UnlockReachCase{"BothMinus9p9", Vec2(-9.9f, -9.9f), true},
                                           UnlockReachCase{"X10", Vec2(10.0f, 0.0f), false},
                                           UnlockReachCase{"XMinus10", Vec2(-10.0f, 0.0f), false},
                                           UnlockReachCase{"Y10", Vec2(0.0f, 10.0f), false}),
                         [](const ::testing::TestParamInfo<UnlockReachCase>& info) {
                             return std::string(info.param.name);
                         });

// The three counts are how often the lines "1", "2" and "3" appear. A locked door in reach of an
// active player logs "1" once, "2" for each held key it compares, and "3" for each key that
// matches. Comparison goes on after a match: "Dunkin", "Mail Room", "Stairs" gives 1, 3, 1, and
// two equal keys give 1, 2, 2. The names must be equal in full, including case.
struct AttemptCase {
    const char* name;
    std::vector<std::string> held;
    bool startsUnlocked;
    int ones;
    int twos;
    int threes;
    bool unlockedAfter;
};

class UnlockAttemptTest : public DoorKeyTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(UnlockAttemptTest, LogsEachStageOfTheAttempt) {
    const AttemptCase& c = GetParam();
    loadFixtureSprite("play-door-horiz.txt", "door_horiz");
    loadFixtureSprite("play-door-horiz-green.txt", "door_horiz_green");
    Player* player = makePlayer();
    if (!c.held.empty()) {
        giveKeys(player, c.held);
    }
    // Three columns and four rows are within reach, so the outcome depends only on the lock and
    // the keys held.
    Door* door = makeDoor("Mail Room", PLAYER_AT + Vec2(3.0f, -4.0f), "door_horiz");
    if (c.startsUnlocked) {
        door->setLocked(false);
    }
    // Taken just before the press, so the comparison below counts that press alone.
    const int spacesBefore = logCount("Space event");

    pressAndRelease(KeyCode::Space);

    EXPECT_EQ(logCount("Space event") - spacesBefore, 1);
    EXPECT_EQ(logCount("1"), c.ones);
    EXPECT_EQ(logCount("2"), c.twos);
    EXPECT_EQ(logCount("3"), c.threes);
    EXPECT_EQ(!door->isLocked(), c.unlockedAfter);
    EXPECT_EQ(label(door), c.unlockedAfter ? "door_horiz_green" : "door_horiz");
    EXPECT_EQ(player->getKeyCount(), static_cast<int>(c.held.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockAttemptTest,
    ::testing::Values(AttemptCase{"AlreadyUnlocked", {"Mail Room"}, true, 0, 0, 0, true},
                      AttemptCase{"NoKeys", {}, false, 1, 0, 0, false},
                      AttemptCase{"OneMatch", {"Mail Room"}, false, 1, 1, 1, true},
                      AttemptCase{"MatchAmongThree", {"Dunkin", "Mail Room", "Stairs"}, false, 1, 3, 1, true},
                      AttemptCase{"TwoMatches", {"Mail Room", "Mail Room"}, false, 1, 2, 2, true},
                      AttemptCase{"CaseDiffers", {"mail room"}, false, 1, 1, 0, false},
                      AttemptCase{"PrefixOnly", {"Mail"}, false, 1, 1, 0, false}),
    [](const ::testing::TestParamInfo<AttemptCase>& info) { return std::string(info.param.name); });

TEST_F(DoorKeyTest, HiddenPlayerOpensNothing) {
    Player* player = makePlayer();
    giveKeys(player, {"Mail Room"});
    Door* door = makeDoor("Mail Room", PLAYER_AT + Vec2(1.0f, 0.0f));
    // Done after giveKeys, so the player already holds the matching key and stands in reach. Being
    // inactive is then the one thing that keeps the door shut.
    world().toggleActive(player);  // as a hiding place does

    pressAndRelease(KeyCode::Space);

    EXPECT_TRUE(door->isLocked());
    // The door still receives the press and logs it, but stops before the "1" stage, where an
    // attempt would begin.
    EXPECT_EQ(logCount("Space event"), 1);
    EXPECT_EQ(logCount("1"), 0);
}

class PressOrderTest : public DoorKeyTest, public ::testing::WithParamInterface<bool> {};

// One SPACE press reaches the objects in the order of the active array.
TEST_P(PressOrderTest, KeyTakenByAPressOpensADoorOnlyIfThePlayerCameFirst) {
    // With the door first, it sees an empty key ring and logs only "1", and the player takes the
    // key afterwards. With the player first, the key is already held when the door gets the same
    // press, so it logs "2" as well and opens.
    const bool doorFirst = GetParam();
    Door* door = nullptr;
    if (doorFirst) {
        door = makeDoor("Mail Room", PLAYER_AT + Vec2(4.0f, 0.0f));
    }
    Player* player = makePlayer();
    if (!doorFirst) {
        door = makeDoor("Mail Room", PLAYER_AT + Vec2(4.0f, 0.0f));
    }
    makeKey("Mail Room", PLAYER_AT);

    pressAndRelease(KeyCode::Space);
    EXPECT_EQ(player->getKeyCount(), 1);
    EXPECT_EQ(door->isLocked(), doorFirst);
    EXPECT_EQ(logCount("1"), 1);
    EXPECT_EQ(logCount("2"), doorFirst ? 0 : 1);

    // The second press opens the door that came first, since the key is held by now. In the other
    // order the door is already open and must stay so.
    pressAndRelease(KeyCode::Space);
    EXPECT_FALSE(door->isLocked());
}

INSTANTIATE_TEST_SUITE_P(Orders, PressOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("DoorFirst") : std::string("PlayerFirst");
                         });

TEST_F(DoorKeyTest, LockedDoorBlocksTheWayAndAnOpenedOneLetsThrough) {
    loadFixtureSprite("play-door-vert.txt", "door_vert");
    loadFixtureSprite("play-door-vert-green.txt", "door_vert_green");
    Player* player = makePlayer(Vec2(30.0f, 15.0f));
    giveKeys(player, {"Mail Room"});
    Door* door = makeDoor("Mail Room", Vec2(33.0f, 15.0f), "door_vert");

    press(KeyCode::D);
    // D stays held from here to the end of the test. Six frames bring the player from column 30 up
    // against the door at 33, where its Hard mode must stop the walk.
    frame(6);
    EXPECT_LT(player->getPosition().x, 33.0f);
    EXPECT_EQ(screen().charAt(33, 15), '|');
    EXPECT_EQ(screen().at(33, 15).color, qv::Color::Red);

    tap(KeyCode::Space);
    frame();
    ASSERT_FALSE(door->isLocked());
    EXPECT_EQ(screen().at(33, 16).color, qv::Color::Green);
    // No new press of D is needed: the player walks on as soon as the door no longer blocks, and
    // must end up beyond its column.
    frame(6);
    EXPECT_GT(player->getPosition().x, 34.0f);
}

TEST_F(DoorKeyTest, DoorWithoutSpriteIsABarRedWhileLockedGreenOnceOpen) {
    Player* player = makePlayer();
    giveKeys(player, {"Mail Room"});
    // Five columns and three rows from the player, so the press below reaches it. No sprite is
    // passed, which leaves the drawing to the door itself.
    Door* door = makeDoor("Mail Room", Vec2(45.0f, 12.0f));
    frame();
    EXPECT_EQ(screen().charAt(45, 12), '|');
    EXPECT_EQ(screen().at(45, 12).color, qv::Color::Red);

    pressAndRelease(KeyCode::Space);
    ASSERT_FALSE(door->isLocked());
    EXPECT_EQ(door->getSolidMode(), qv::SolidMode::Passable);
    EXPECT_EQ(screen().charAt(45, 12), '|');
    EXPECT_EQ(screen().at(45, 12).color, qv::Color::Green);
    // The bar fills a single cell, so the row below it must stay undrawn.
    EXPECT_FALSE(screen().at(45, 13).drawn);
}

}  // namespace
