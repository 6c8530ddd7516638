// The test kit a game's tests use, tried on the engine itself.
#include <gtest/gtest.h>

#include <string>

#include <quorvane/AudioDevice.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/testing/FrameDriver.h>
#include <quorvane/testing/LogLines.h>
#include "support/RecordingObject.h"

namespace {

using qv::testing::FrameDriver;
using qv::testing::LogLines;

// Writes the keys it is told of, and its step count, where a test reads them.
class Board : public qv::Object {
public:
    int handleEvent(const qv::Event& event) override {
        if (event.getType() == qv::STEP_EVENT) {
            // The event's count starts at 0, so one is added to make steps the number of steps
            // heard: after three frames the last event carries 2 and steps is 3.
            steps = static_cast<const qv::EventStep&>(event).getStepCount() + 1;
        } else if (event.getType() == qv::KEYBOARD_EVENT) {
            const auto& key = static_cast<const qv::EventKeyboard&>(event);
            // Entries are the key's name, a colon, the action's number and a blank, in the order
            // heard, so one string comparison checks keys, actions and order.
            keys += std::string(qv::keyName(key.getKey())) + ":" + std::to_string(static_cast<int>(key.getKeyboardAction())) + " ";
            // One line is logged for each keyboard event, which lets the log counts be compared
            // with the entries in keys.
            qv::LogManager::instance().write("board heard %s", qv::keyName(key.getKey()));
        }
        return 1;
    }
    void draw() override {
        qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
        graphics.drawString(qv::Justification::Left, qv::Color::Yellow, qv::Vec2(2, 3), "steps " + std::to_string(steps));
        graphics.drawString(qv::Justification::Left, qv::Color::Cyan, qv::Vec2(2, 20), "keys " + keys);
    }
    int steps = 0;
    std::string keys;
};

TEST(TestKit, TheDriverRunsFramesThroughTheEnginesInputAndReadsThemBack) {
    FrameDriver driver;
    ASSERT_EQ(driver.start(), 0);
    // The test only creates the board; nothing here hands it to the engine, yet the frames run
    // below step it and draw it.
    auto* board = new Board;
    driver.run(3);
    EXPECT_EQ(driver.framesRun(), 3);
    const qv::testing::ShownCells shown = driver.screen();
    EXPECT_EQ(shown.find("steps 3").row, 3);
    EXPECT_EQ(shown.find("steps 3").column, 2);
    // colorAt takes the column first and then the row, in the order of the Vec2(2, 3) used for
    // drawing.
    EXPECT_EQ(shown.colorAt(2, 3), qv::Color::Yellow);
    EXPECT_EQ(shown.colorAt(2, 20), qv::Color::Cyan);
    EXPECT_EQ(shown.charAt(0, 0), ' ');
    EXPECT_FALSE(shown.find("nowhere").found());
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // row begins with two blanks and then the text.
    EXPECT_EQ(shown.rowText(3).rfind("  steps 3", 0), 0u);

    // Through the engine's stack: M is the desktop's mute, never the game's.
    driver.input().press(qv::KeyCode::A);
    driver.input().tap(qv::KeyCode::M);
    driver.run();
    driver.input().release(qv::KeyCode::A);
    driver.run();
    // The tap on M switched the mute on, and the exact comparison of keys below shows that the
    // board heard nothing of it.
    EXPECT_TRUE(qv::AudioDevice::isMuted());
    const int pressed = static_cast<int>(qv::KeyboardAction::KeyPressed);
    const int down = static_cast<int>(qv::KeyboardAction::KeyDown);
    const int released = static_cast<int>(qv::KeyboardAction::KeyReleased);
    EXPECT_EQ(board->keys, "A:" + std::to_string(pressed) + " A:" + std::to_string(down) + " A:" +
                               std::to_string(released) + " ");
    EXPECT_TRUE(driver.screen().shows("keys A:"));
    // Pressed, down and released make three events for A, each logged once.
    EXPECT_EQ(LogLines::count("board heard A"), 3);
    EXPECT_EQ(LogLines::countContaining("board heard"), 3);
    EXPECT_NE(LogLines::sinceStart().front(), "LogManager started up");  // the log's own first line is left out

    // Five frames have run so far, 3 + 1 + 1, so the condition holds after five more, well inside
    // the limit of 20.
    EXPECT_TRUE(driver.runUntil([board] { return board->steps == 10; }, 20));
    EXPECT_EQ(board->steps, 10);
    // A condition that never holds uses up the whole limit: 10 + 4 gives the 14 steps below.
    EXPECT_FALSE(driver.runUntil([] { return false; }, 4));
    EXPECT_EQ(board->steps, 14);
    // The mute is static state that does not belong to the driver, so it is put back for whatever
    // test runs next.
    qv::AudioDevice::setMuted(false);
}

TEST(TestKit, RunUntilStopsAtTheGameOverFlagAndSoundsAreCounted) {
    FrameDriver driver;
    ASSERT_EQ(driver.start(), 0);
    ASSERT_EQ(qv::ResourceManager::instance().loadSound(std::string(QV_FIXTURES_DIR) + "/sound-tone.wav", "kit-tone"),
              0);
    EXPECT_EQ(FrameDriver::timesPlayed("kit-tone"), 0);
    // -1 marks a name that was never loaded, as distinct from 0 for a loaded sound not yet played.
    EXPECT_EQ(FrameDriver::timesPlayed("no such sound"), -1);
    int frames = 0;
    auto* quitter = new qvtest::RecordingObject;
    quitter->onEvent = [&](const qv::Event& event) {
        // frames goes up only on step events, because the left side of && is tested first. The
        // fifth one plays the sound twice and ends the game.
        if (event.getType() == qv::STEP_EVENT && ++frames == 5) {
            qv::playSound("kit-tone");
            qv::playSound("kit-tone");
            qv::GameManager::instance().setGameOver();
        }
    };
    // The result is false because the condition was never met; the frame count of 5 shows that the
    // flag, not the limit of 100, ended the run.
    EXPECT_FALSE(driver.runUntil([] { return false; }, 100));
    EXPECT_EQ(driver.framesRun(), 5);
    EXPECT_EQ(FrameDriver::timesPlayed("kit-tone"), 2);
    // Stopped by hand, so that the state afterwards can be checked while the driver still exists.
    driver.stop();
    EXPECT_FALSE(qv::GameManager::instance().isStarted());
}

}  // namespace
