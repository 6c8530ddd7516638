#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <quorvane/DesktopControls.h>
#include <quorvane/GameManager.h>
#include <quorvane/GamepadInput.h>
#include <quorvane/InputRecording.h>
#include <quorvane/LogManager.h>
#include <quorvane/RecordingInputSource.h>
#include <quorvane/ReplayInputSource.h>
#include <quorvane/WorldManager.h>
#include "game/GamepadLayout.h"
#include "game/Player.h"
#include "game/Program.h"
#include "game/ScreenFlow.h"
#include "support/FrameHarness.h"

namespace {

using sf::Joystick;

// The xpad layout's buttons.
constexpr unsigned int A_BUTTON = 0;
constexpr unsigned int B_BUTTON = 1;
constexpr unsigned int BACK = 6;
constexpr unsigned int START = 7;
constexpr unsigned int PAD = 0;
// The screens' rooms of their own.
constexpr int TITLE_ROOM = 6;
constexpr int STORY_ROOM = 8;

// The program's game from its title on, played with a pad alone: the
// script holds no key at any time.
class GamepadPlayTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        std::srand(1);
        gamepad = std::make_unique<qv::GamepadInput>(input, gamepadBindings(), GAMEPAD_DEAD_ZONE);
        source = gamepad.get();
        setUpGame("");
    }

    void TearDown() override {
        source = nullptr;
        ScreenFlow::setStartScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        ScreenFlow::setWinningScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    static int room() { return qv::WorldManager::instance().getCurrentRoom(); }

    void pushButton(unsigned int button) {
        input.queueJoystickButton(PAD, button, true);
        frame();
        input.queueJoystickButton(PAD, button, false);
        frame();
    }

    // Holds the axis there until the player's position says done or frames
    // run out; then lets go. False when it ran out.
    bool push(Joystick::Axis axis, float position, const std::function<bool(qv::Vec2)>& done) {
        input.queueJoystickAxis(PAD, axis, position);
        bool there = false;
        for (int frames = 0; frames < 200 && !there; ++frames) {
            frame();
            const Player* player = Player::findActive();
            there = player != nullptr && done(player->getPosition());
        }
        input.queueJoystickAxis(PAD, axis, 0.0f);
        frame();
        return there;
    }

    // Title, story and room 0 with Start; the stick and the D-pad walk to the
    // Mail Room key, A takes it, B hides at a pool table and comes out,
    // Start pauses and goes on, Back gives up and quits on the title.
    void playTheFirstRoom() {
        input.queueJoystickConnected(PAD);
        frame(5);
        ASSERT_EQ(room(), TITLE_ROOM);
        pushButton(START);
        ASSERT_EQ(room(), STORY_ROOM) << "Start on the title shows the story";
        pushButton(START);
        ASSERT_EQ(room(), 0) << "Start on the story builds the level";
        Player* player = Player::findActive();
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(qv::GameManager::instance().isPaused()) << "the level starts playing, not paused";
        const qv::Vec2 start = player->getPosition();

        ASSERT_TRUE(push(Joystick::X, 100.0f, [](qv::Vec2 at) { return at.x >= 31.0f; }))
            << "the stick pushed right walks right";
        const qv::Vec2 stopped = player->getPosition();
        EXPECT_EQ(stopped.y, start.y);
        frame(5);
        EXPECT_EQ(player->getPosition().x, stopped.x) << "the stick let go stops the walk";
        // Up on the D-pad is negative on Linux.
        ASSERT_TRUE(push(Joystick::PovY, -100.0f, [](qv::Vec2 at) { return at.y <= 7.0f; }))
            << "up on the D-pad walks up";
        pushButton(A_BUTTON);
        EXPECT_EQ(logCount("Key: Mail Room"), 1) << "A picks up the key in reach";
        EXPECT_EQ(player->getKeyCount(), 1);

        ASSERT_TRUE(push(Joystick::PovY, 100.0f, [](qv::Vec2 at) { return at.y >= 12.0f; }));
        ASSERT_TRUE(push(Joystick::X, 100.0f, [](qv::Vec2 at) { return at.x >= 56.0f; }));
        pushButton(B_BUTTON);
        EXPECT_FALSE(player->isActive()) << "B hides beside the pool table";
        pushButton(B_BUTTON);
        EXPECT_TRUE(player->isActive()) << "and B again comes out";

        input.queueJoystickButton(PAD, START, true);
        frame();
        EXPECT_TRUE(qv::GameManager::instance().isPaused()) << "Start pauses play";
        input.queueJoystickButton(PAD, START, false);
        frame();
        pushButton(START);
        EXPECT_FALSE(qv::GameManager::instance().isPaused()) << "and Start goes on";

        pushButton(BACK);
        EXPECT_EQ(Player::findActive(), nullptr) << "Back gives up";
        ASSERT_EQ(room(), TITLE_ROOM);
        frame(5);
        // The game ends in this frame: nothing after it.
        input.queueJoystickButton(PAD, BACK, true);
        frame();
        EXPECT_TRUE(qv::GameManager::instance().getGameOver()) << "Back on the title quits";
    }

    std::unique_ptr<qv::GamepadInput> gamepad;
};

TEST_F(GamepadPlayTest, APadAlonePlaysFromTheTitleThroughTheFirstRoomAndQuits) {
    ASSERT_NO_FATAL_FAILURE(playTheFirstRoom());
}

TEST_F(GamepadPlayTest, APadPulledOutMidWalkStopsThePlayerAndOnePluggedInTakesOver) {
    input.queueJoystickConnected(PAD);
    frame(5);
    pushButton(START);
    pushButton(START);
    Player* player = Player::findActive();
    ASSERT_NE(player, nullptr);
    input.queueJoystickAxis(PAD, Joystick::X, 100.0f);
    frame(4);
    const float walked = player->getPosition().x;
    ASSERT_GT(walked, 10.0f);
    input.queueJoystickDisconnected(PAD);
    frame(5);
    EXPECT_EQ(player->getPosition().x, walked) << "the pulled pad's stick no longer walks";

    // Another pad, plugged in while the game runs.
    input.queueJoystickConnected(3);
    input.queueJoystickAxis(3, Joystick::PovX, 100.0f);
    frame(4);
    EXPECT_GT(player->getPosition().x, walked);
}

// The pad's keys go through the desktop controls into a recording as the
// program chains them; played back into a fresh engine they make the same
// game, log line for line, and a live pad meanwhile counts for nothing.
TEST_F(GamepadPlayTest, ARecordedPadGameReplaysLineForLine) {
    qv::DesktopControls desktop(*gamepad);
    qv::RecordingInputSource recorder(desktop);
    std::string error;
    ASSERT_TRUE(recorder.open("pad.rec", error)) << error;
    source = &recorder;
    ASSERT_NO_FATAL_FAILURE(playTheFirstRoom());
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_TRUE(recorder.finish(game.getFrameCount(), error)) << error;
    const std::vector<std::string> recorded = logMessages();
    ASSERT_EQ(logCount("Key: Mail Room"), 1);

    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("pad.rec", error)) << error;
    game.stop();
    ASSERT_EQ(game.start(), 0);
    qv::LogManager::instance().setFlushEachLine(true);
    std::srand(1);
    input = qvtest::ScriptedInput();
    qv::GamepadInput livePad(input, gamepadBindings(), GAMEPAD_DEAD_ZONE);
    qv::DesktopControls liveDesktop(livePad);
    qv::ReplayInputSource replay(liveDesktop, recording);
    source = &replay;
    setUpGame("");
    input.queueJoystickButton(PAD, BACK, true);
    input.queueJoystickAxis(PAD, Joystick::X, -100.0f);
    int frames = 0;
    while (!game.getGameOver() && frames <= recording.frameCount()) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, recording.frameCount());
    EXPECT_EQ(logMessages(), recorded);
    source = nullptr;
}

}  // namespace
