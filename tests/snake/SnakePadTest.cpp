/*
 * Plays the snake game with queued joystick events alone and checks that a game starts, ends at
 * the wall and quits. SetUp() loads the game's resources, gives the input stack the pad's table
 * and opens the title screen; the test then runs frames until the awaited object is there.
 */
#include <gtest/gtest.h>

#include <string>

#include <quorvane/GameManager.h>
#include <quorvane/InputStack.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "SnakePad.h"
#include "TitleScreen.h"
#include "support/FrameHarness.h"

namespace {

int countOf(const std::string& type) { return qv::WorldManager::instance().objectsOfType(type).getCount(); }

// The second game on the engine, played with a pad alone through the
// engine's own input stack: snake sets its pad's table and nothing else.
class SnakePadTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // A failed ASSERT in the base leaves only that function, so without this check the set-up
        // would go on.
        if (HasFatalFailure()) {
            return;
        }
        qv::ResourceManager& resources = qv::ResourceManager::instance();
        const std::string data = QV_SOURCE_DIR "/examples/snake/";
        for (const char* name : {"title", "gameover", "apple"}) {
            ASSERT_EQ(resources.loadSprite(data + "sprites/" + name + "-spr.txt", name), 0) << name;
        }
        ASSERT_EQ(resources.loadSound(data + "sounds/bite.wav", "bite"), 0);
        stack.gamepad().setBindings(snakePadBindings(), SNAKE_PAD_DEAD_ZONE);
        // From here on frames take their input from the top of the stack, which sits on the
        // harness's own input.
        source = &stack.top();
        new TitleScreen();
        frame();
    }
    // Frames until the test holds, at most limit; false then.
    template <typename Done>
    bool frameUntil(Done done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    qv::InputStack stack{&input};
};

TEST_F(SnakePadTest, APadStartsSteersIntoTheWallAndQuits) {
    input.queueJoystickConnected(0);
    input.queueJoystickButton(0, 0, true);
    ASSERT_TRUE(frameUntil([] { return countOf("Snake") == 1; })) << "A is ENTER: a game starts";
    input.queueJoystickButton(0, 0, false);
    // Button and axis keep their state until another event changes it, so the stick steers down
    // through all the frames that follow.
    input.queueJoystickAxis(0, sf::Joystick::Y, 100.0f);
    EXPECT_TRUE(frameUntil([] { return countOf("GameOverScreen") == 1; })) << "down into the bottom wall";
    EXPECT_GE(logCount("snake: game over, score 0"), 1);
    input.queueJoystickAxis(0, sf::Joystick::Y, 0.0f);
    input.queueJoystickButton(0, 6, true);
    frame(2);
    EXPECT_TRUE(qv::GameManager::instance().getGameOver()) << "Back is Q: the game ends";
}

}  // namespace
