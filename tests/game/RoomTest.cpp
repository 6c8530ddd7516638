/*
 * Checks room names, the HUD view that shows them, and where the player lands after walking off an
 * edge. An exit test places the player less than one step from an edge, makes the world's room
 * match and runs one frame; the crossing then shows in the player's room and position, the world's
 * current room, the log and which markers are active. One exit, the top of room 2, ends play
 * through the winning screen opener, so it has a test of its own apart from the exit table.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <quorvane/Color.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>
#include <quorvane/ViewLocation.h>
#include <quorvane/WorldManager.h>
#include "game/CurrentRoomView.h"
#include "game/Player.h"
#include "game/ScreenFlow.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

struct NameCase {
    int room;
    const char* name;  // null: no name
};

class RoomNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RoomNameTest, NamesRoomsMinusOneToSevenOnly) {
    const NameCase& c = GetParam();
    const char* name = roomName(c.room);
    if (c.name == nullptr) {
        EXPECT_EQ(name, nullptr);
    } else {
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.name);
    }
}

// The rows run past both ends of the named range, where null is expected.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomNameTest,
                         ::testing::Values(NameCase{-2, nullptr}, NameCase{-1, "Undefined"},
                                           NameCase{0, "Pool Tables"}, NameCase{1, "Food Court"},
                                           NameCase{2, "Front Desk"}, NameCase{3, "Dunkin Donuts"},
                                           NameCase{4, "Stairs"}, NameCase{5, "Outside"},
                                           NameCase{6, "Main Menu"}, NameCase{7, "End Game"},
                                           NameCase{8, nullptr}, NameCase{9, nullptr}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             const int room = info.param.room;
                             return room < 0 ? "Minus" + std::to_string(-room) : "Room" + std::to_string(room);
                         });

class RoomTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // The lambda holds this, so TearDown must clear it before the fixture dies. A test can
        // replace it to open a screen of its own.
        ScreenFlow::setWinningScreenOpener([this] { ++winningOpened; });
    }

    void TearDown() override {
        ScreenFlow::setWinningScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    // Leaves the world's room alone: callers set it once their objects are placed, so that one
    // change sorts them all.
    Player* makePlayer(int room, Vec2 where) {
        auto* player = new Player();
        player->setRoomNumber(room);
        player->setPosition(where);
        return player;
    }

    // One passable object in each of the five rooms, out of the way.
    void makeRoomMarkers() {
        // Marker i belongs to room i, which lets the exit test use the room number as index.
        for (int room = 0; room < 5; ++room) {
            auto* marker = new qvtest::RecordingObject();
            marker->setSolidMode(qv::SolidMode::Passable);
            marker->setPosition(Vec2(10.0f + room, 20.0f));
            marker->setRoomNumber(room);
            markers.push_back(marker);
        }
    }

    int winningOpened = 0;
    std::vector<qvtest::RecordingObject*> markers;
};

TEST_F(RoomTest, RoomViewReadsCurrentRoomUntilThePlayersFirstStep) {
    auto* view = new CurrentRoomView();
    EXPECT_EQ(view->getCaption(), "Current room");
    EXPECT_EQ(view->getLocation(), qv::ViewLocation::TopLeft);
    EXPECT_EQ(view->getColor(), qv::Color::White);
    EXPECT_FALSE(view->getShowValue());
    EXPECT_TRUE(view->getOutlined());
    frame();
    // A blank, the caption and a blank centred on column 13.33.
    EXPECT_EQ(screen().find(1, " Current room "), 6);
    // Blank, 12 characters and blank make 14 cells: columns 6 to 19, with the borders at 5 and 20.
    EXPECT_EQ(screen().charAt(5, 1), '|');
    EXPECT_EQ(screen().charAt(20, 1), '|');

    Player* player = makePlayer(0, Vec2(40.0f, 15.0f));
    world().setRoom(0);
    // Changing the world's room does not touch the caption; the player's own step does that in the
    // next frame.
    EXPECT_EQ(player->getRoomView()->getCaption(), "Current room");
    frame();
    EXPECT_EQ(player->getRoomView()->getCaption(), "Pool Tables");
    EXPECT_NE(screen().find(1, " Pool Tables "), -1);
}

TEST_F(RoomTest, RoomWithoutANameLeavesTheCaptionAsItWas) {
    Player* player = makePlayer(3, Vec2(40.0f, 15.0f));
    world().setRoom(3);
    frame();
    ASSERT_EQ(player->getRoomView()->getCaption(), "Dunkin Donuts");
    // Player and world both move to room 8, so the player stays active and takes its step;
    // roomName(8) is null and the caption is left alone.
    player->setRoomNumber(8);
    world().setRoom(8);
    frame();
    EXPECT_EQ(player->getRoomView()->getCaption(), "Dunkin Donuts");
    EXPECT_NE(screen().find(1, "Dunkin Donuts"), -1);
}

// One row of the exit table. The start lies less than one frame's walk from the edge, so a single
// frame with the keys down crosses it.
struct ExitCase {
    const char* name;
    int room;
    Vec2 start;
    std::vector<KeyCode> keys;  // pressed together for one frame
    int nextRoom;
    Vec2 arrival;
};

class ExitTest : public RoomTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, LeavingThroughAnEdgeLeadsWhereTheTableSays) {
    const ExitCase& c = GetParam();
    Player* player = makePlayer(c.room, c.start);
    makeRoomMarkers();
    world().setRoom(c.room);

    for (KeyCode key : c.keys) {
        press(key);
    }
    frame();
    EXPECT_EQ(player->getRoomNumber(), c.nextRoom);
    EXPECT_EQ(world().getCurrentRoom(), c.nextRoom);
    EXPECT_NEAR(player->getPosition().x, c.arrival.x, 1e-4);
    EXPECT_NEAR(player->getPosition().y, c.arrival.y, 1e-4);
    EXPECT_TRUE(player->isActive());
    for (int room = 0; room < 5; ++room) {
        // Only the marker of the room arrived in may be active, which proves that the world
        // changed room along with the player.
        EXPECT_EQ(markers[room]->isActive(), room == c.nextRoom) << "marker of room " << room;
    }
    EXPECT_EQ(winningOpened, 0);

    // The engine and the player each log the crossing.
    const std::vector<std::string> log = logMessages();
    int at = -1;
    for (int i = 0; i < static_cast<int>(log.size()); ++i) {
        // The crossing must log three lines in a row: Called Out, OUT METHOD and Called Out. The
        // index starts at -1, so a crossing that never happened fails the check below before the
        // neighbours are read.
        if (log[i] == "OUT METHOD: ") {
            EXPECT_EQ(at, -1) << "second crossing";
            at = i;
        }
    }
    ASSERT_GT(at, 0);
    ASSERT_LT(at + 1, static_cast<int>(log.size()));
    EXPECT_EQ(log[at - 1], "Called Out");
    EXPECT_EQ(log[at + 1], "Called Out");
    EXPECT_EQ(logCount("Called Out"), 2);

    for (KeyCode key : c.keys) {
        release(key);
    }
    frame();
    EXPECT_EQ(player->getRoomView()->getCaption(), roomName(c.nextRoom));
    EXPECT_NE(screen().find(1, roomName(c.nextRoom)), -1);
}

const Vec2 RIGHT(79.5f, 15.0f);
const Vec2 LEFT(0.5f, 15.0f);
const Vec2 BOTTOM(40.0f, 29.8f);
const Vec2 TOP(40.0f, 0.3f);
// Arrival points: a crossing sets only the coordinate across the edge (x to 5 or 76, y to 2 or 29)
// and keeps the other.
const Vec2 TO_LEFT_EDGE(5.0f, 15.0f);
const Vec2 TO_RIGHT_EDGE(76.0f, 15.0f);
const Vec2 TO_TOP(40.0f, 2.0f);
const Vec2 TO_BOTTOM(40.0f, 29.0f);

// Rows named Stays keep the room but still carry the player to the opposite side. The top of room
// 4 is split by column: x = 56 leads to room 1 and 55.5 to room 2. In the corner rows only one
// edge acts, so the other coordinate is left as walked: from (0.5, 29.8) the step reaches (-0.25,
// 30.3), left wins, and the player arrives at (76, 30.3). At the top right corner of room 2 the
// same rule keeps the winning screen closed.
INSTANTIATE_TEST_SUITE_P(
    Edges, ExitTest,
    ::testing::Values(
        ExitCase{"PoolTablesRight", 0, RIGHT, {KeyCode::D}, 1, TO_LEFT_EDGE},
        ExitCase{"PoolTablesLeft", 0, LEFT, {KeyCode::A}, 1, TO_RIGHT_EDGE},
        ExitCase{"PoolTablesBottom", 0, BOTTOM, {KeyCode::S}, 1, TO_TOP},
        ExitCase{"PoolTablesTop", 0, TOP, {KeyCode::W}, 1, TO_BOTTOM},
        ExitCase{"FoodCourtRight", 1, RIGHT, {KeyCode::D}, 0, TO_LEFT_EDGE},
        ExitCase{"FoodCourtLeft", 1, Vec2(0.5f, 20.0f), {KeyCode::A}, 0, Vec2(76.0f, 20.0f)},
        ExitCase{"FoodCourtBottom", 1, BOTTOM, {KeyCode::S}, 4, TO_TOP},
        ExitCase{"FoodCourtTop", 1, TOP, {KeyCode::W}, 4, TO_BOTTOM},
        ExitCase{"FrontDeskRightStays", 2, RIGHT, {KeyCode::D}, 2, TO_LEFT_EDGE},
        ExitCase{"FrontDeskLeft", 2, LEFT, {KeyCode::A}, 3, TO_RIGHT_EDGE},
        ExitCase{"FrontDeskBottom", 2, Vec2(33.0f, 29.8f), {KeyCode::S}, 4, Vec2(33.0f, 2.0f)},
        ExitCase{"DunkinRight", 3, RIGHT, {KeyCode::D}, 2, TO_LEFT_EDGE},
        ExitCase{"DunkinLeftStays", 3, LEFT, {KeyCode::A}, 3, TO_RIGHT_EDGE},
        ExitCase{"DunkinBottomStays", 3, BOTTOM, {KeyCode::S}, 3, TO_TOP},
        ExitCase{"DunkinTopStays", 3, TOP, {KeyCode::W}, 3, TO_BOTTOM},
        ExitCase{"StairsRightStays", 4, RIGHT, {KeyCode::D}, 4, TO_LEFT_EDGE},
        ExitCase{"StairsLeftStays", 4, LEFT, {KeyCode::A}, 4, TO_RIGHT_EDGE},
        ExitCase{"StairsBottomStays", 4, BOTTOM, {KeyCode::S}, 4, TO_TOP},
        ExitCase{"StairsTopAt56", 4, Vec2(56.0f, 0.3f), {KeyCode::W}, 1, Vec2(56.0f, 29.0f)},
        ExitCase{"StairsTopAt55Point5", 4, Vec2(55.5f, 0.3f), {KeyCode::W}, 2, Vec2(55.5f, 29.0f)},
        // (79.2, -0.4): the right edge is tested first and decides.
        ExitCase{"CornerRightWinsOverTop", 0, Vec2(78.45f, 0.1f), {KeyCode::W, KeyCode::D}, 1, Vec2(5.0f, -0.4f)},
        ExitCase{"FrontDeskCornerRightWinsOverEscape", 2, Vec2(78.45f, 0.1f), {KeyCode::W, KeyCode::D}, 2,
                 Vec2(5.0f, -0.4f)},
        ExitCase{"CornerLeftWinsOverBottom", 1, Vec2(0.5f, 29.8f), {KeyCode::A, KeyCode::S}, 0,
                 Vec2(76.0f, 30.3f)}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(RoomTest, TopEdgeOfTheFrontDeskQueuesEverythingAndOpensTheWinningScreen) {
    Player* player = makePlayer(2, Vec2(30.0f, 0.3f));
    makeRoomMarkers();
    world().setRoom(2);
    // The player is in room 2 and its three views in every room, so with the marker of room 2 five
    // objects are active and the other four markers are not.
    const int hudAndPlayer = 4;
    ASSERT_EQ(world().activeObjects().getCount(), hudAndPlayer + 1);
    ASSERT_EQ(world().inactiveObjects().getCount(), 4);

    qvtest::RecordingObject* screenObject = nullptr;
    ScreenFlow::setWinningScreenOpener([&] {
        ++winningOpened;
        // As the winning screen does: a room of its own.
        screenObject = new qvtest::RecordingObject();
        screenObject->setRoomNumber(5);
        world().setRoom(5);
    });

    press(KeyCode::W);
    frame();
    // The opener runs in the frame of the crossing, before the queued objects are destroyed.
    EXPECT_EQ(winningOpened, 1);
    // Still there until the next update, already placed at the bottom.
    EXPECT_NEAR(player->getPosition().x, 30.0f, 1e-4);
    EXPECT_NEAR(player->getPosition().y, 29.0f, 1e-4);
    EXPECT_EQ(player->getRoomNumber(), 2);
    EXPECT_EQ(logCount("OUT METHOD: "), 1);

    // The next frame destroys them, so player and the pointers in markers must not be used after
    // it.
    release(KeyCode::W);
    frame();
    EXPECT_EQ(winningOpened, 1);
    EXPECT_EQ(world().inactiveObjects().getCount(), 0);
    ASSERT_EQ(world().activeObjects().getCount(), 1);
    EXPECT_EQ(world().activeObjects()[0], screenObject);
}

TEST_F(RoomTest, MovesInsideTheWorldAreNoCrossing) {
    // 79.5 to 80.25 crosses; 79.25 to 80 does not (80 is still inside).
    Player* player = makePlayer(0, Vec2(79.25f, 15.0f));
    world().setRoom(0);
    // D stays down for both frames: the first ends on exactly 80, the second goes to 80.75 and
    // crosses.
    press(KeyCode::D);
    frame();
    EXPECT_FLOAT_EQ(player->getPosition().x, 80.0f);
    EXPECT_EQ(player->getRoomNumber(), 0);
    EXPECT_EQ(logCount("OUT METHOD: "), 0);
    frame();
    EXPECT_EQ(player->getRoomNumber(), 1);
    EXPECT_EQ(player->getPosition(), Vec2(5.0f, 15.0f));
    EXPECT_EQ(logCount("OUT METHOD: "), 1);
}

}  // namespace
