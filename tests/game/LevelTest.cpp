/*
 * Checks the finished level as a whole: what stands in its rooms, and that it can be played from
 * the first key to the way out. Most tests rest on LevelWalk, which explores the spots the Player
 * can reach from the start and the room edges crossed on the way; the tests then ask whether some
 * spot lies within reach of a key, door, hiding place or the charging station. Locked doors block
 * the walk, so a walk holds for the locks as they stood when it was made, and opening a door calls
 * for a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <quorvane/EventKeyboard.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/Door.h"
#include "game/HidingPlace.h"
#include "game/Key.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"
#include "support/LevelWalk.h"

namespace {

using qvtest::LevelWalk;
using qvtest::Spot;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

// The keys in the order the building gives them up; each opens the door of
// its own name, behind which the next one lies.
const char* const CHAIN[] = {"Mail Room", "Dining One", "CC Office", "B&N Main",
                             "Wedge",     "Dining Two", "B&N Office", "Outside"};

using qvtest::everyObject;

int truncatedDistance(float a, float b) { return static_cast<int>(std::fabs(a - b)); }

// The room has to match as well, because the rooms share the same coordinates and a spot in
// another room could seem near.
bool inPickUpReach(const Spot& spot, const qv::Object& key) {
    const qv::Vec2 p = spot.position();
    return spot.room == key.getRoomNumber() && truncatedDistance(p.x, key.getPosition().x) < 6 &&
           truncatedDistance(p.y, key.getPosition().y) < 3;
}

// Reach is measured to the door's position, less than 10 columns and 10 rows away. Nothing here
// asks whether a wall stands between.
bool inUnlockReach(const Spot& spot, const qv::Object& door) {
    const qv::Vec2 p = spot.position();
    return spot.room == door.getRoomNumber() && truncatedDistance(p.x, door.getPosition().x) < 10 &&
           truncatedDistance(p.y, door.getPosition().y) < 10;
}

// The room edge a position outside the world belongs to, tested in the order
// the Player tests them.
std::string edgeOf(qv::Vec2 over) {
    // The order decides at the corners: (80, 31) lies beyond both right and bottom and counts as
    // right. What passes none of the three tests is taken as the top, without a check of its own.
    if (over.x >= 79.0f) {
        return "right";
    }
    if (over.x <= 1.0f) {
        return "left";
    }
    if (over.y >= 30.0f) {
        return "bottom";
    }
    return "top";
}

class LevelTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        loadResources();
        story = new StoryScreen();
        story->buildLevel();
        const qv::ObjectArray players = world().objectsOfType("Player");
        // A fatal failure here keeps the test body from running, so the tests can use player
        // without checking it for null.
        ASSERT_EQ(players.getCount(), 1);
        player = static_cast<Player*>(players[0]);
    }

    // The type string must fit T, since the cast relies on it. The first match is returned; when
    // there is none the test is marked as failed but runs on with a null pointer, so callers that
    // use the result should assert it first. The branch is chosen at compile time because a Door
    // pointer could not be returned as a Key pointer.
    template <typename T>
    T* named(const std::string& type, const std::string& name) const {
        for (qv::Object* object : everyObject()) {
            if (object->getType() != type) {
                continue;
            }
            if constexpr (std::is_same_v<T, Door>) {
                if (static_cast<Door*>(object)->getKeyName() == name) {
                    return static_cast<Door*>(object);
                }
            } else {
                if (static_cast<Key*>(object)->getName() == name) {
                    return static_cast<Key*>(object);
                }
            }
        }
        ADD_FAILURE() << "no " << type << " named " << name;
        return nullptr;
    }
    Door* door(const std::string& name) const { return named<Door>("Door", name); }
    Key* key(const std::string& name) const { return named<Key>("Key", name); }

    // Explores anew on each call, from the place where the level puts the Player: room 0 at (10,
    // 10).
    LevelWalk walkFromStart() const { return LevelWalk::explore(*player, Spot::at(0, qv::Vec2(10.0f, 10.0f))); }

    static bool anySpot(const LevelWalk& walk, const std::function<bool(const Spot&)>& test) {
        for (int i = 0; i < walk.count(); ++i) {
            if (test(walk.spot(i))) {
                return true;
            }
        }
        return false;
    }

    // Draws the five rooms one after another, so that a failure message shows where the walk got
    // to.
    static std::string maps(const LevelWalk& walk) {
        std::string text;
        for (int room = 0; room < 5; ++room) {
            text += walk.roomMap(room);
        }
        return text;
    }

    // Opens the doors directly, without keys, for tests that need the whole building within reach.
    void unlockAll() {
        for (const char* name : CHAIN) {
            door(name)->setLocked(false);
        }
    }

    StoryScreen* story = nullptr;
    Player* player = nullptr;
};

TEST_F(LevelTest, BuildsTheWholeBuildingAndStartsInTheFirstRoom) {
    std::map<int, int> perRoom;
    std::map<std::string, int> perType;
    int soft = 0;
    for (qv::Object* object : everyObject()) {
        // Objects whose room number lies outside 0 to 4 are left out, so these totals cover the
        // five rooms of the building.
        if (object->getRoomNumber() >= 0 && object->getRoomNumber() <= 4) {
            ++perRoom[object->getRoomNumber()];
            ++perType[object->getType()];
            soft += object->getSolidMode() == qv::SolidMode::Soft ? 1 : 0;
        }
    }
    // Both tables count the same objects and must agree in total: 23 + 25 + 27 + 18 + 6 = 99, and
    // 35 + 41 + 8 + 8 + 5 + 1 + 1 = 99. A piece added to the level changes one number in each.
    EXPECT_EQ(perRoom, (std::map<int, int>{{0, 23}, {1, 25}, {2, 27}, {3, 18}, {4, 6}}));
    EXPECT_EQ(perType, (std::map<std::string, int>{{"Wall", 35}, {"Object", 41}, {"Door", 8}, {"Key", 8},
                                                   {"HidingPlace", 5}, {"Charging", 1}, {"Player", 1}}));
    // The keys and the two stairs pieces: nothing else soft while the doors are locked.
    EXPECT_EQ(soft, 10);

    EXPECT_EQ(world().getCurrentRoom(), 0);
    EXPECT_EQ(player->getRoomNumber(), 0);
    EXPECT_EQ(player->getPosition(), qv::Vec2(10.0f, 10.0f));
    EXPECT_TRUE(player->isActive());
    EXPECT_FALSE(story->isActive());
    // The room's 23 pieces, the spawner, the mask, the pause control and the
    // Player's three views.
    EXPECT_EQ(world().activeObjects().getCount(), 29);
    EXPECT_TRUE(world().objectsOfType("Spirit").isEmpty()) << "the ghost waits for its spawner";

    std::set<std::string> doorNames;
    for (const char* name : CHAIN) {
        Door* d = door(name);
        Key* k = key(name);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(k, nullptr);
        EXPECT_TRUE(d->isLocked()) << name;
        EXPECT_EQ(d->getSolidMode(), qv::SolidMode::Hard) << name;
        doorNames.insert(d->getKeyName());
    }
    // Eight doors were counted above and eight different names are found among them, so no two
    // doors share a key.
    EXPECT_EQ(doorNames.size(), 8u);
}

TEST_F(LevelTest, EverySpriteOfTheLevelIsLoaded) {
    for (qv::Object* object : everyObject()) {
        if (object->getRoomNumber() >= 0 && object->getRoomNumber() <= 4) {
            EXPECT_NE(object->getSprite(), nullptr) << object->getType() << " at (" << object->getPosition().x << ", "
                                                    << object->getPosition().y << ") in room "
                                                    << object->getRoomNumber();
        }
    }
    // This counts log lines, so loading one sprite more or fewer changes the 67 even when every
    // object has its picture.
    EXPECT_EQ(logCount("Loaded sprite successfully"), 67);
}

// The model of blocking the walk uses must be the world's own.
TEST_F(LevelTest, WalkAgreesWithTheWorldOnEveryCheckedMove) {
    unlockAll();
    const LevelWalk walk = walkFromStart();
    std::cout << walk.count() << " spots, " << walk.checkedMoves() << " moves checked against the world\n";
    // Without this, a walk that compared hardly any moves would pass the next line with nothing
    // proved.
    EXPECT_GT(walk.checkedMoves(), 1000);
    EXPECT_EQ(walk.disagreements(), 0);
}

// Before each step, as many doors are open as steps have passed. The key of that step and its door
// must then be within reach, the later keys must not be, and there must be no way out. At step 2,
// with Mail Room and Dining One open, the CC Office key can be taken but B&N Main and those after
// it cannot.
TEST_F(LevelTest, KeysComeOneDoorAtATimeAndTheLastDoorLeadsOut) {
    for (int step = 0; step < 8; ++step) {
        const LevelWalk walk = walkFromStart();
        const std::string context = std::string("with ") + std::to_string(step) + " doors open\n" + maps(walk);
        Key* next = key(CHAIN[step]);
        Door* itsDoor = door(CHAIN[step]);
        ASSERT_NE(next, nullptr);
        ASSERT_NE(itsDoor, nullptr);
        EXPECT_TRUE(anySpot(walk, [&](const Spot& s) { return inPickUpReach(s, *next); }))
            << "key \"" << CHAIN[step] << "\" out of reach " << context;
        EXPECT_TRUE(anySpot(walk, [&](const Spot& s) { return inUnlockReach(s, *itsDoor); }))
            << "door \"" << CHAIN[step] << "\" out of reach " << context;
        // Earlier keys are not looked at again: their doors are open by now.
        for (int later = step + 1; later < 8; ++later) {
            Key* early = key(CHAIN[later]);
            EXPECT_FALSE(anySpot(walk, [&](const Spot& s) { return inPickUpReach(s, *early); }))
                << "key \"" << CHAIN[later] << "\" can be taken too early " << context;
        }
        for (const qvtest::Crossing& crossing : walk.crossings()) {
            EXPECT_FALSE(crossing.escape) << "out at x " << crossing.over.x << " before the last door " << context;
        }
        // Opened after the checks, as they describe the building with this door still locked. The
        // next round's walk then takes it in.
        itsDoor->setLocked(false);
    }

    const LevelWalk walk = walkFromStart();
    int escapes = 0;
    for (const qvtest::Crossing& crossing : walk.crossings()) {
        if (crossing.escape) {
            ++escapes;
            // Between the two short wall pieces that frame the way out.
            EXPECT_GT(crossing.over.x, 15.0f);
            EXPECT_LT(crossing.over.x, 26.0f);
            EXPECT_EQ(crossing.from.room, 2);
        }
    }
    // The loop above passes when there is no escape at all, so at least one is asked for here.
    EXPECT_GT(escapes, 0) << "no way out with every door open\n" << maps(walk);
}

TEST_F(LevelTest, RoomsAreLeftOnlyThroughTheirExitsAndNeverIntoAWall) {
    unlockAll();
    const LevelWalk walk = walkFromStart();
    // (room, edge, room afterwards); -1 for the escape.
    using Exit = std::tuple<int, std::string, int>;
    // Many crossings of one edge fold into a single entry. Comparing whole sets then catches a
    // missing exit as well as one that should not exist.
    std::set<Exit> found;
    for (const qvtest::Crossing& crossing : walk.crossings()) {
        found.insert(Exit{crossing.from.room, edgeOf(crossing.over), crossing.escape ? -1 : crossing.toRoom});
    }
    // The top edge of room 4 appears twice because it leads to two rooms, depending on the column;
    // the loop below checks which.
    const std::set<Exit> wanted = {
        {0, "left", 1},  {1, "right", 0},  {1, "bottom", 4}, {2, "bottom", 4}, {2, "left", 3},
        {3, "right", 2}, {4, "top", 1},    {4, "top", 2},    {2, "top", -1},
    };
    EXPECT_EQ(found, wanted) << maps(walk);

    // Which side of the stairs' middle wall leads where.
    for (const qvtest::Crossing& crossing : walk.crossings()) {
        if (crossing.from.room == 4) {
            // Column 56 itself belongs to the right side: 56.0 leads to room 1 and 55.9 to room 2.
            EXPECT_EQ(crossing.toRoom, crossing.over.x >= 56.0f ? 1 : 2) << "at x " << crossing.over.x;
        }
    }

    int inside = 0;
    for (int i = 0; i < walk.count(); ++i) {
        if (walk.insideWall(i)) {
            const qv::Vec2 p = walk.spot(i).position();
            ADD_FAILURE() << "inside a wall at (" << p.x << ", " << p.y << ") in room " << walk.spot(i).room;
            // Stops after the eleventh report, so that one misplaced wall does not flood the
            // output with every spot inside it.
            if (++inside > 10) {
                break;
            }
        }
    }
    std::cout << maps(walk);
}

// Finds a reachable spot near each object, puts the Player there and hands the key event straight
// to the object, so no frame runs and no input source is involved.
TEST_F(LevelTest, EveryHidingPlaceAndTheChargingStationCanBeUsed) {
    unlockAll();
    const LevelWalk walk = walkFromStart();
    qv::ObjectArray hidingPlaces;
    qv::Object* station = nullptr;
    for (qv::Object* object : everyObject()) {
        if (object->getType() == "HidingPlace") {
            hidingPlaces.add(object);
        } else if (object->getType() == "Charging") {
            station = object;
        }
    }
    ASSERT_EQ(hidingPlaces.getCount(), 5);
    ASSERT_NE(station, nullptr);

    // Each is tried for real: the Player stands on the first spot in reach.
    auto standAt = [&](const Spot& spot) {
        player->setRoomNumber(spot.room);
        // The spots lie in different rooms, so the world's current room has to move along with the
        // Player's.
        world().setRoom(spot.room);
        player->setPosition(spot.position());
    };
    const qv::EventKeyboard hide(qv::KeyCode::H, qv::KeyboardAction::KeyPressed);
    for (int i = 0; i < hidingPlaces.getCount(); ++i) {
        auto* place = static_cast<HidingPlace*>(hidingPlaces[i]);
        const qv::Sprite* sprite = place->getSprite();
        ASSERT_NE(sprite, nullptr);
        // Half the sprite's size plus a margin, in whole numbers: a width of 9 gives 9 / 2 + 4 =
        // 8. Below, the columns must stay under this limit, while the rows may equal theirs.
        const float reachX = static_cast<float>(sprite->getWidth() / 2 + 4);
        const float reachY = static_cast<float>(sprite->getHeight() / 2 + 2);
        int found = -1;
        // Ends at the first spot that fits, since found is then no longer negative.
        for (int s = 0; s < walk.count() && found < 0; ++s) {
            const qv::Vec2 p = walk.spot(s).position();
            if (walk.spot(s).room == place->getRoomNumber() && std::fabs(p.x - place->getPosition().x) < reachX &&
                std::fabs(p.y - place->getPosition().y) <= reachY) {
                found = s;
            }
        }
        ASSERT_GE(found, 0) << "no way to hide at (" << place->getPosition().x << ", " << place->getPosition().y
                            << ")\n"
                            << walk.roomMap(place->getRoomNumber());
        standAt(walk.spot(found));
        place->handleEvent(hide);
        EXPECT_TRUE(place->isOccupied());
        EXPECT_FALSE(player->isActive());
        // The same key lets the Player out again, which also leaves it active for the next hiding
        // place.
        place->handleEvent(hide);
        EXPECT_TRUE(player->isActive());
    }

    int found = -1;
    for (int s = 0; s < walk.count() && found < 0; ++s) {
        const qv::Vec2 p = walk.spot(s).position();
        // Columns are truncated and compared with <=, so anything below 11 is within reach; rows
        // must stay below 5.
        if (walk.spot(s).room == station->getRoomNumber() && truncatedDistance(p.x, station->getPosition().x) <= 10 &&
            truncatedDistance(p.y, station->getPosition().y) < 5) {
            found = s;
        }
    }
    ASSERT_GE(found, 0) << "the charging station is out of reach\n" << walk.roomMap(station->getRoomNumber());
    standAt(walk.spot(found));
    // Set to half so that there is room for a gain to show; a full battery could hide that
    // charging works.
    player->getBatteryView()->setValue(50);
    // The station is sent KeyDown, where the hiding places above were sent KeyPressed. How much
    // one event charges is left open; the value must merely rise.
    station->handleEvent(qv::EventKeyboard(qv::KeyCode::C, qv::KeyboardAction::KeyDown));
    EXPECT_GT(player->getBatteryView()->getValue(), 50);
}

}  // namespace
