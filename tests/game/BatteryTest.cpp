#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventView.h>
#include <quorvane/GameManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/ChargeEvent.h"
#include "game/ChargingStation.h"
#include "game/HidingPlace.h"
#include "game/Player.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

// Where the level puts the one charging station.
const Vec2 STATION_AT(28.0f, 15.0f);

class Battery : public qvtest::FrameHarness {
protected:
    // As the level does it: the player first, placed in room 0; room 0 made
    // current once everything exists.
    void makePlayer(Vec2 at) {
        player = new Player;
        player->setRoomNumber(0);
        player->setPosition(at);
    }

    void makeStation() {
        auto* station = new ChargingStation;
        station->setPosition(STATION_AT);
        station->setRoomNumber(0);
    }

    // Counts every "charging" event and notes the level each one left.
    qvtest::RecordingObject* makeProbe() {
        auto* probe = new qvtest::RecordingObject;
        probe->onEvent = [this](const qv::Event& event) {
            if (event.getType() == CHARGE_EVENT) {
                levelsSeen.push_back(level());
            }
        };
        return probe;
    }

    void enterRoom() { qv::WorldManager::instance().setRoom(0); }

    // Sets the level through the view's own event, as any view is set.
    void setLevel(int value) {
        qv::GameManager::instance().broadcast(qv::EventView("Battery Level", value, false));
    }

    int level() const { return player->getBatteryView()->getValue(); }
    // The number the next frame's step will carry.
    int nextStep() const { return qv::GameManager::instance().getStepCount(); }

    // The label as shown on the last frame, e.g. "Battery Level 99".
    bool shows(int value) const {
        return screen().find(1, " Battery Level " + std::to_string(value) + " ") >= 0;
    }
    qv::Color shownColor() const {
        const int column = screen().find(1, "Battery Level");
        return screen().at(column, 1).color;
    }

    Player* player = nullptr;
    std::vector<int> levelsSeen;
};

TEST_F(Battery, DrainsOneUnitEvery25StepsDownToZero) {
    makePlayer(Vec2(10, 10));
    enterRoom();
    EXPECT_EQ(level(), 100);

    frame();  // step 0 is a multiple of 25
    EXPECT_EQ(level(), 99);
    EXPECT_TRUE(shows(99)) << screen().rowText(1);
    frame(24);  // steps 1..24
    EXPECT_EQ(level(), 99);
    frame();  // step 25
    EXPECT_EQ(level(), 98);

    frame(2475 - nextStep());  // through step 2474: 99 drains in all
    EXPECT_EQ(level(), 1);
    frame();  // step 2475
    EXPECT_EQ(level(), 0);
    frame(60);  // steps 2500 and 2525 find nothing left
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(shows(0)) << screen().rowText(1);
}

TEST_F(Battery, ColourFollowsTheLevelOnEveryStep) {
    makePlayer(Vec2(10, 10));
    enterRoom();
    frame();  // step 0 drains; the cases below run on steps 1 to 9

    struct Case {
        int level;
        qv::Color color;
    };
    // Out of order, so each colour must also be left again.
    const Case cases[] = {
        {100, qv::Color::White}, {24, qv::Color::Red},    {50, qv::Color::White},
        {49, qv::Color::Yellow}, {25, qv::Color::Yellow}, {0, qv::Color::Red},
        {75, qv::Color::White},  {1, qv::Color::Red},     {26, qv::Color::Yellow},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        frame();
        ASSERT_EQ(level(), c.level);
        EXPECT_EQ(player->getBatteryView()->getColor(), c.color) << "level " << c.level;
        EXPECT_TRUE(shows(c.level)) << screen().rowText(1);
        EXPECT_EQ(shownColor(), c.color) << "level " << c.level;
    }
}

TEST_F(Battery, HoldingCChargesOnceEveryThirdFrameAndTwiceOnMultiplesOf75) {
    makePlayer(Vec2(30, 15));
    makeStation();
    auto* probe = makeProbe();
    enterRoom();
    frame();  // step 0: 99
    setLevel(50);

    press(KeyCode::C);
    frame(75);  // steps 1..75 all charge
    EXPECT_EQ(probe->count(CHARGE_EVENT), 75);
    // 24 single units, 2 on step 75; drains on 25, 50, 75.
    EXPECT_EQ(level(), 50 + 24 + 2 - 3);
    release(KeyCode::C);
    frame(5);
    EXPECT_EQ(probe->count(CHARGE_EVENT), 75);
    EXPECT_EQ(level(), 73);
}

TEST_F(Battery, AtNinetyNineOnAMultipleOf75ReachesHundredAndOneThenDrainsBack) {
    makePlayer(Vec2(30, 15));
    makeStation();
    makeProbe();
    enterRoom();
    frame(75);  // steps 0..74
    ASSERT_EQ(nextStep(), 75);
    setLevel(99);

    press(KeyCode::C);
    frame();  // step 75: the input pass charges first, then the step drains
    ASSERT_EQ(levelsSeen.size(), 1u);
    EXPECT_EQ(levelsSeen[0], 101);
    EXPECT_EQ(level(), 100);
    EXPECT_TRUE(shows(100)) << screen().rowText(1);

    frame(2);  // steps 76, 77: full, nothing taken
    EXPECT_EQ(level(), 100);
    ASSERT_EQ(levelsSeen.size(), 3u);
    EXPECT_EQ(levelsSeen[2], 100);
}

TEST_F(Battery, AFullBatteryRefusesTheCharge) {
    makePlayer(Vec2(10, 10));
    enterRoom();
    frame(2);  // steps 0, 1
    setLevel(100);
    BatteryView* battery = player->getBatteryView();

    EXPECT_EQ(battery->handleEvent(ChargeEvent()), 0);
    EXPECT_EQ(level(), 100);
    setLevel(120);
    EXPECT_EQ(battery->handleEvent(ChargeEvent()), 0);
    EXPECT_EQ(level(), 120);

    // Below full it is taken even on a frame that adds nothing (step 2).
    setLevel(99);
    ASSERT_EQ(nextStep() % 3, 2);
    EXPECT_EQ(battery->handleEvent(ChargeEvent()), 1);
    EXPECT_EQ(level(), 99);
}

TEST_F(Battery, OnlyAHeldCCharges) {
    makePlayer(Vec2(30, 15));
    makeStation();
    auto* probe = makeProbe();
    enterRoom();
    frame(3);  // steps 0..2
    setLevel(50);

    tap(KeyCode::C);  // pressed and let go within step 3
    frame();
    EXPECT_EQ(probe->count(CHARGE_EVENT), 0);
    EXPECT_EQ(level(), 50);

    press(KeyCode::C);
    frame();  // step 4: the press does nothing, the held key charges once
    EXPECT_EQ(probe->count(CHARGE_EVENT), 1);
    EXPECT_EQ(level(), 50);
    frame(2);  // steps 5, 6
    EXPECT_EQ(probe->count(CHARGE_EVENT), 3);
    EXPECT_EQ(level(), 51);

    release(KeyCode::C);
    frame(3);  // steps 7..9
    EXPECT_EQ(probe->count(CHARGE_EVENT), 3);
    EXPECT_EQ(level(), 51);
}

TEST_F(Battery, AHiddenPlayerCannotCharge) {
    loadFixtureSprite("battery-hideout.txt", "battery-hideout");
    makePlayer(Vec2(30, 15));
    makeStation();
    auto* hideout = new HidingPlace;
    hideout->setSprite(qv::ResourceManager::instance().findSprite("battery-hideout"), true);
    hideout->setPosition(Vec2(33, 15));
    hideout->setRoomNumber(0);
    auto* probe = makeProbe();
    enterRoom();
    frame();  // step 0
    setLevel(50);

    tap(KeyCode::H);
    frame();  // step 1
    ASSERT_FALSE(player->isActive());
    press(KeyCode::C);
    frame(6);  // steps 2..7
    EXPECT_EQ(probe->count(CHARGE_EVENT), 0);
    EXPECT_EQ(level(), 50);

    tap(KeyCode::H);
    frame();  // step 8: out again; C still held
    ASSERT_TRUE(player->isActive());
    EXPECT_EQ(probe->count(CHARGE_EVENT), 1);
    frame();  // step 9 charges
    EXPECT_EQ(level(), 51);
}

struct Reach {
    const char* name;
    float dx;
    float dy;
    bool charges;
};

void PrintTo(const Reach& r, std::ostream* out) { *out << r.name; }

class StationReach : public Battery, public ::testing::WithParamInterface<Reach> {};

TEST_P(StationReach, ChargesOnlyWithinTenColumnsAndUnderFiveRows) {
    const Reach reach = GetParam();
    makePlayer(Vec2(STATION_AT.x + reach.dx, STATION_AT.y + reach.dy));
    makeStation();
    auto* probe = makeProbe();
    enterRoom();
    frame();  // step 0
    setLevel(50);

    press(KeyCode::C);
    frame(6);  // steps 1..6: charges on 3 and 6
    EXPECT_EQ(probe->count(CHARGE_EVENT), reach.charges ? 6 : 0);
    EXPECT_EQ(level(), reach.charges ? 52 : 50);
}

// The differences are truncated: 10.9 columns still counts as 10.
INSTANTIATE_TEST_SUITE_P(Battery, StationReach,
                         ::testing::Values(Reach{"OnIt", 0, 0, true}, Reach{"Edge", 10, 4.9f, true},
                                           Reach{"EdgeAbove", -10, -4.9f, true},
                                           Reach{"TruncatedRight", 10.9f, 4.9f, true},
                                           Reach{"TruncatedLeft", -10.9f, 0, true},
                                           Reach{"ElevenRight", 11, 0, false}, Reach{"ElevenLeft", -11, 0, false},
                                           Reach{"FiveBelow", 0, 5, false}, Reach{"FiveAbove", 0, -5, false},
                                           Reach{"CornerOut", 10, 5, false}),
                         [](const ::testing::TestParamInfo<Reach>& info) { return info.param.name; });

}  // namespace
