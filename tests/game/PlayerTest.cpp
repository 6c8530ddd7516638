/*
 * Checks the player frame by frame: its construction, walking, sprites, animation, footstep sounds
 * and quitting. Tests queue key presses, releases or taps through the harness and run frames,
 * after which position, speed, screen cells and sounds can be read. Walking, stopping and turning
 * are driven by tables whose rows become separate tests. The world takes over the objects made
 * with new, so no test deletes them, and a RecordingObject serves where a test must see an event
 * or a destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/ViewLocation.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/CurrentRoomView.h"
#include "game/KeyView.h"
#include "game/Player.h"
#include "game/ScreenFlow.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

// The index matters: a footstep plays the entry numbered rand() % 4.
const char* const FOOTSTEPS[] = {"foot1", "foot2", "foot3", "foot4"};

class PlayerTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // Only "player" is loaded here; tests that need the turned sprites call
        // loadDirectionSprites, and one test relies on their absence.
        loadFixtureSprite("play-player.txt", "player");
    }

    void TearDown() override {
        // The opener set by the Q test holds references to that test's locals, so it must not
        // survive the test.
        ScreenFlow::setStartScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    void loadDirectionSprites() {
        loadFixtureSprite("play-player-back.txt", "player_back");
        loadFixtureSprite("play-player-left.txt", "player_left");
        loadFixtureSprite("play-player-right.txt", "player_right");
    }

    // As the level places it.
    Player* makePlayer(Vec2 where = Vec2(40.0f, 15.0f)) {
        auto* player = new Player();
        // The constructor leaves the room at -1. The world's room is set last, so that the change
        // finds the player already in room 0.
        player->setRoomNumber(0);
        player->setPosition(where);
        world().setRoom(0);
        return player;
    }

    static std::string label(const qv::Object* object) {
        // An empty label stands for no sprite, so a comparison fails normally instead of reading
        // through null.
        return object->getSprite() != nullptr ? object->getSprite()->getLabel() : std::string();
    }

    char shownAt(Vec2 where) const {
        // Floor picks the cell that contains the point, so x = 39.25 reads column 39.
        return screen().charAt(static_cast<int>(std::floor(where.x)), static_cast<int>(std::floor(where.y)));
    }
};

TEST_F(PlayerTest, ConstructorSetsUpThePlayerAndItsThreeHudViewsInOrder) {
    const int before = world().activeObjects().getCount();
    auto* player = new Player();

    EXPECT_EQ(player->getType(), "Player");
    EXPECT_EQ(label(player), "player");
    // The delay comes with the sprite: without one it is 0, as the test for the missing sprite
    // shows.
    EXPECT_EQ(player->getAnimationDelay(), 8);
    // Box from the 1 x 1 sprite, centred.
    EXPECT_FLOAT_EQ(player->getBox().getOrigin().x, -0.5f);
    EXPECT_FLOAT_EQ(player->getBox().getOrigin().y, -0.5f);
    EXPECT_EQ(player->getPosition(), Vec2(5.0f, 5.0f));
    EXPECT_EQ(player->getLayer(), 3);
    EXPECT_EQ(player->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_EQ(player->getRoomNumber(), -1);
    EXPECT_EQ(player->getDirection(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(player->getSpeed(), 0.0f);
    EXPECT_EQ(player->getKeyCount(), 0);
    EXPECT_EQ(player->getCurrentKey(), 0);
    EXPECT_FALSE(player->isHaunted());

    const qv::ObjectArray& active = world().activeObjects();
    ASSERT_EQ(active.getCount(), before + 4);
    EXPECT_EQ(active[before], player);
    EXPECT_EQ(active[before + 1], player->getBatteryView());
    EXPECT_EQ(active[before + 2], player->getKeyView());
    EXPECT_EQ(active[before + 3], player->getRoomView());
    for (qv::Object* view : {active[before + 1], active[before + 2], active[before + 3]}) {
        EXPECT_EQ(view->getRoomNumber(), -1);
    }
    EXPECT_EQ(player->getKeyView()->getCaption(), "Current Key:");
    EXPECT_EQ(player->getKeyView()->getLocation(), qv::ViewLocation::TopMiddle);
    EXPECT_FALSE(player->getKeyView()->getShowValue());
    EXPECT_EQ(player->getRoomView()->getCaption(), "Current room");
    EXPECT_EQ(player->getRoomView()->getLocation(), qv::ViewLocation::TopLeft);
    EXPECT_FALSE(player->getRoomView()->getShowValue());
    EXPECT_EQ(logCount("Hero::Hero(): Warning! Sprite 'player' not found"), 0);
}

class PlayerWithoutSpriteTest : public qvtest::FrameHarness {};

TEST_F(PlayerWithoutSpriteTest, MissingSpriteIsLoggedAndThePlayerIsNotDrawn) {
    auto* player = new Player();
    player->setPosition(Vec2(40.0f, 15.0f));

    EXPECT_EQ(logCount("Hero::Hero(): Warning! Sprite 'player' not found"), 1);
    EXPECT_EQ(player->getSprite(), nullptr);
    EXPECT_EQ(player->getAnimationDelay(), 0);
    frame();
    EXPECT_FALSE(screen().at(40, 15).drawn);
    // Still walks.
    press(KeyCode::D);
    frame();
    // Direction 1.5 times speed 0.5 gives 0.75 per frame, sprite or not.
    EXPECT_FLOAT_EQ(player->getPosition().x, 40.75f);
}

// One step of a walk script: press or release a key, then one frame.
struct KeyStep {
    bool press;
    KeyCode key;
};

// One row of the walk table: the script, then the state expected after its last frame. The last
// move is direction times speed, for example (-1.5, -1) times 0.5 gives (-0.75, -0.5).
struct WalkCase {
    const char* name;
    std::vector<KeyStep> steps;
    Vec2 direction;
    float speed;
    Vec2 lastMove;  // how far the last frame carried the player
};

class WalkTest : public PlayerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, DirectionsAddUpAndReleasesUndoOnlyMatchingSigns) {
    const WalkCase& c = GetParam();
    Player* player = makePlayer();
    Vec2 before = player->getPosition();
    for (const KeyStep& step : c.steps) {
        // Taken anew before each step, so that at the end only the last frame's move is measured.
        before = player->getPosition();
        if (step.press) {
            press(step.key);
        } else {
            release(step.key);
        }
        frame();
    }
    EXPECT_FLOAT_EQ(player->getDirection().x, c.direction.x);
    EXPECT_FLOAT_EQ(player->getDirection().y, c.direction.y);
    EXPECT_FLOAT_EQ(player->getSpeed(), c.speed);
    EXPECT_FLOAT_EQ(player->getPosition().x - before.x, c.lastMove.x);
    EXPECT_FLOAT_EQ(player->getPosition().y - before.y, c.lastMove.y);
}

constexpr bool P = true;
constexpr bool R = false;

// The direction is a running sum, not a reading of the held keys. W then S gives -1 + 1 = 0;
// releasing S finds no positive y to take back, so y stays 0 although W is held, and pressing S
// again gives +1. In the same way A then D sums to 0 and releasing A leaves it there. Speed is
// separate: it is 0.5 while a direction key is held, even if the sum is zero, and 0 after the last
// release.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTest,
    ::testing::Values(
        WalkCase{"Up", {{P, KeyCode::W}}, Vec2(0.0f, -1.0f), 0.5f, Vec2(0.0f, -0.5f)},
        WalkCase{"Down", {{P, KeyCode::S}}, Vec2(0.0f, 1.0f), 0.5f, Vec2(0.0f, 0.5f)},
        WalkCase{"Left", {{P, KeyCode::A}}, Vec2(-1.5f, 0.0f), 0.5f, Vec2(-0.75f, 0.0f)},
        WalkCase{"Right", {{P, KeyCode::D}}, Vec2(1.5f, 0.0f), 0.5f, Vec2(0.75f, 0.0f)},
        WalkCase{"WThenAIsNotNormalised", {{P, KeyCode::W}, {P, KeyCode::A}}, Vec2(-1.5f, -1.0f), 0.5f,
                 Vec2(-0.75f, -0.5f)},
        // The release stops the walk; W's KeyDown in the same pass resumes it.
        WalkCase{"WThenAReleaseA", {{P, KeyCode::W}, {P, KeyCode::A}, {R, KeyCode::A}}, Vec2(0.0f, -1.0f), 0.5f,
                 Vec2(0.0f, -0.5f)},
        WalkCase{"ReleaseOnlyKeyStops", {{P, KeyCode::D}, {R, KeyCode::D}}, Vec2(0.0f, 0.0f), 0.0f,
                 Vec2(0.0f, 0.0f)},
        WalkCase{"WAndSCancel", {{P, KeyCode::W}, {P, KeyCode::S}}, Vec2(0.0f, 0.0f), 0.5f, Vec2(0.0f, 0.0f)},
        WalkCase{"WAndSReleaseSKeepsZero", {{P, KeyCode::W}, {P, KeyCode::S}, {R, KeyCode::S}}, Vec2(0.0f, 0.0f),
                 0.5f, Vec2(0.0f, 0.0f)},
        WalkCase{"WAndSReleaseBoth",
                 {{P, KeyCode::W}, {P, KeyCode::S}, {R, KeyCode::W}, {R, KeyCode::S}},
                 Vec2(0.0f, 0.0f), 0.0f, Vec2(0.0f, 0.0f)},
        // W still held, yet S pressed again walks down.
        WalkCase{"WAndSReleaseSPressSAgain",
                 {{P, KeyCode::W}, {P, KeyCode::S}, {R, KeyCode::S}, {P, KeyCode::S}},
                 Vec2(0.0f, 1.0f), 0.5f, Vec2(0.0f, 0.5f)},
        WalkCase{"AAndDReleaseA", {{P, KeyCode::A}, {P, KeyCode::D}, {R, KeyCode::A}}, Vec2(0.0f, 0.0f), 0.5f,
                 Vec2(0.0f, 0.0f)}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

class ReleaseStopsTest : public PlayerTest, public ::testing::WithParamInterface<KeyCode> {};

// Any release zeroes the speed; the still-held D starts it again in the
// same input pass, so the frame's move is whole.
TEST_P(ReleaseStopsTest, AnyReleaseStopsTheWalkForTheRestOfThatPassOnly) {
    const KeyCode released = GetParam();
    Player* player = makePlayer();
    // Sees the keyboard events right after the player does.
    auto* probe = new qvtest::RecordingObject();
    // A solid probe could block the walk that is being measured.
    probe->setSolidMode(qv::SolidMode::Passable);
    std::vector<float> speedAfterRelease;
    probe->onEvent = [&](const qv::Event& event) {
        if (event.getType() != qv::KEYBOARD_EVENT) {
            return;
        }
        const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
        if (keyboard.getKeyboardAction() == qv::KeyboardAction::KeyReleased) {
            // Captures the speed in the middle of the pass; by the end of the frame the held D has
            // already set it back to 0.5.
            speedAfterRelease.push_back(player->getSpeed());
        }
    };

    press(KeyCode::D);
    frame();
    press(released);
    frame();
    // Taken before the release, so that the difference covers one frame: 1.5 times 0.5 is 0.75.
    const float x = player->getPosition().x;
    release(released);
    frame();

    ASSERT_EQ(speedAfterRelease.size(), 1u);
    EXPECT_EQ(speedAfterRelease[0], 0.0f);
    EXPECT_FLOAT_EQ(player->getSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(player->getPosition().x - x, 0.75f);
    EXPECT_FLOAT_EQ(player->getDirection().x, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, ReleaseStopsTest,
                         ::testing::Values(KeyCode::Space, KeyCode::K, KeyCode::H, KeyCode::C, KeyCode::W),
                         [](const ::testing::TestParamInfo<KeyCode>& info) {
                             return "Code" + std::to_string(static_cast<int>(info.param));
                         });

// One direction key with the sprite it must select and the character that tells this sprite from
// the others on the screen.
struct SpriteCase {
    KeyCode key;
    const char* label;
    char shown;  // frame 0 of the fixture
};

class DirectionSpriteTest : public PlayerTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(DirectionSpriteTest, EachDirectionKeyShowsItsSprite) {
    const SpriteCase& c = GetParam();
    loadDirectionSprites();
    Player* player = makePlayer();
    tap(KeyCode::D);  // start from another sprite than the one expected
    // The D tap leaves player_right showing; for the D row itself, A follows and leaves
    // player_left, so the expected sprite is never the starting one.
    if (c.key == KeyCode::D) {
        tap(KeyCode::A);
    }
    frame();
    ASSERT_NE(label(player), c.label);

    tap(c.key);  // no KeyDown: the player turns without walking
    frame();
    EXPECT_EQ(label(player), c.label);
    EXPECT_EQ(player->getPosition(), Vec2(40.0f, 15.0f));
    // Only two frames have run, fewer than the delay of 8, so the animation is still on frame 0.
    EXPECT_EQ(shownAt(player->getPosition()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, DirectionSpriteTest,
                         ::testing::Values(SpriteCase{KeyCode::W, "player_back", 'A'},
                                           SpriteCase{KeyCode::S, "player", 'a'},
                                           SpriteCase{KeyCode::A, "player_left", 'L'},
                                           SpriteCase{KeyCode::D, "player_right", 'R'}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(PlayerTest, MissingDirectionSpriteKeepsTheSpriteShown) {
    Player* player = makePlayer();
    press(KeyCode::A);
    frame();
    EXPECT_EQ(label(player), "player");
    // The press also walks the player to x = 39.25, so the unchanged sprite is looked for in
    // column 39.
    EXPECT_EQ(shownAt(player->getPosition()), 'a');
}

// With a delay of 8 the first eight frames show 'a' and the ninth 'b'. The turn then shows 'B',
// the second picture of player_back; an index reset by the turn would show 'A'.
TEST_F(PlayerTest, AnimatesStandingStillAndATurnKeepsTheFrameIndex) {
    loadDirectionSprites();
    Player* player = makePlayer();
    frame(8);
    EXPECT_EQ(shownAt(player->getPosition()), 'a');
    frame();
    EXPECT_EQ(shownAt(player->getPosition()), 'b');
    tap(KeyCode::W);
    frame();
    EXPECT_EQ(shownAt(player->getPosition()), 'B');
}

TEST_F(PlayerTest, FootstepsOnlyWhileWalkingAndOnlyEverySixteenthStep) {
    for (const char* foot : FOOTSTEPS) {
        loadTone(foot);
    }
    // The walk lasts at most 16 frames of 0.75, so 12 columns from x = 20, and stays clear of the
    // edges.
    Player* player = makePlayer(Vec2(20.0f, 15.0f));
    const unsigned seed = 4242;
    std::srand(seed);
    // Peeks at the next two numbers and then seeds again, so the footstep will draw first and the
    // check at the end second.
    const int first = std::rand();
    const int second = std::rand();
    std::srand(seed);

    // Standing through two footstep steps: nothing drawn, nothing played.
    frame(33);
    for (const char* foot : FOOTSTEPS) {
        EXPECT_FALSE(isPlaying(foot)) << foot;
    }

    press(KeyCode::D);
    for (;;) {
        // Read before the frame, so it is the number of the step that the frame is about to run;
        // the loop ends right after a multiple of 16, while its footstep is still sounding.
        const int step = qv::GameManager::instance().getStepCount();
        frame();
        if (step % 16 == 0) {
            break;
        }
        for (const char* foot : FOOTSTEPS) {
            ASSERT_FALSE(isPlaying(foot)) << foot << " at step " << step;
        }
    }
    ASSERT_GT(player->getSpeed(), 0.0f);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(isPlaying(FOOTSTEPS[r]), r == first % 4) << FOOTSTEPS[r];
    }
    // Exactly one number was drawn, for the one footstep.
    EXPECT_EQ(std::rand(), second);
}

TEST_F(PlayerTest, QQueuesEveryObjectThenOpensTheStartScreen) {
    makePlayer();
    auto* elsewhere = new qvtest::RecordingObject();  // in another room
    elsewhere->setRoomNumber(3);
    auto* ghost = new qvtest::RecordingObject();  // every room, between appearances
    // Setting the room again moves elsewhere, now in room 3, to the inactive objects; the ghost
    // belongs to every room and has to be switched off by hand.
    world().setRoom(0);
    world().toggleActive(ghost);
    ASSERT_FALSE(elsewhere->isActive());
    ASSERT_EQ(world().activeObjects().getCount(), 4);
    ASSERT_EQ(world().inactiveObjects().getCount(), 2);
    bool elsewhereGone = false;
    bool ghostGone = false;
    bool activeGone = false;
    elsewhere->destroyed = &elsewhereGone;
    ghost->destroyed = &ghostGone;
    auto* probe = new qvtest::RecordingObject();  // one more of the active ones
    probe->setSolidMode(qv::SolidMode::Passable);
    probe->destroyed = &activeGone;

    int opened = 0;
    qvtest::RecordingObject* screenObject = nullptr;
    ScreenFlow::setStartScreenOpener([&] {
        ++opened;
        // What the new screen creates is not among the queued.
        screenObject = new qvtest::RecordingObject();
    });

    tap(KeyCode::Q);
    // One frame handles the key, opens the screen and destroys what was queued.
    frame();

    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(activeGone);
    EXPECT_TRUE(elsewhereGone);
    EXPECT_TRUE(ghostGone);
    EXPECT_EQ(world().inactiveObjects().getCount(), 0);
    ASSERT_EQ(world().activeObjects().getCount(), 1);
    EXPECT_EQ(world().activeObjects()[0], screenObject);
    EXPECT_EQ(world().objectsOfType("Player").getCount(), 0);
}

}  // namespace
