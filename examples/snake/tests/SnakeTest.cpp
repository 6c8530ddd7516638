// Snake played by its tests as a player plays it, through the engine's test
// kit: keys in, the shown cells, the log and the sounds read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/SystemFont.h>
#include <quorvane/testing/FrameDriver.h>
#include <quorvane/testing/LogLines.h>
#include <quorvane/testing/PrivateDisplay.h>

#include "SnakeSetup.h"

namespace {

using qv::KeyCode;
using qv::testing::FrameDriver;
using qv::testing::LogLines;
using qv::testing::ShownCells;

class SnakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::GraphicsManager::instance().setFontFile(qv::SystemFont::path());
        ASSERT_EQ(driver.start(), 0);
        ASSERT_TRUE(setUpSnake());
        driver.run();
        ASSERT_TRUE(driver.screen().shows("ENTER: play")) << driver.screen().text();
    }

    // ENTER on a menu screen, and the field with its snake.
    void play() {
        driver.input().tap(KeyCode::Return);
        ASSERT_TRUE(driver.runUntil([this] { return driver.screen().shows("@"); }, 10)) << driver.screen().text();
    }
    // The number after "Score " in the box at the top; -1 when none shows.
    int shownScore() const {
        const ShownCells screen = driver.screen();
        const ShownCells::Place place = screen.find("Score ");
        return place.found() ? std::atoi(screen.rowText(place.row).c_str() + place.column + 6) : -1;
    }
    bool gameOverShown() const { return driver.screen().shows("ENTER: again"); }

    FrameDriver driver;
};

// Steers the head ('@') toward the apple ('*'), both read off the screen:
// once a move, never back onto the neck.
class Pilot {
public:
    explicit Pilot(FrameDriver& driver) : driver(driver) {}
    void steer() {
        const ShownCells screen = driver.screen();
        const ShownCells::Place head = screen.find("@");
        const ShownCells::Place apple = screen.find("*");
        if (!head.found() || !apple.found() || (head.column == last.column && head.row == last.row)) {
            return;
        }
        if (last.found()) {
            dx = head.column - last.column;
            dy = head.row - last.row;
        }
        last = head;
        const int wantX = apple.column > head.column ? 1 : apple.column < head.column ? -1 : 0;
        const int wantY = apple.row > head.row ? 1 : apple.row < head.row ? -1 : 0;
        if (wantY != 0 && wantY != -dy) {
            turn(0, wantY);
        } else if (wantX != 0 && wantX != -dx) {
            turn(wantX, 0);
        } else if (wantX != 0) {
            turn(0, head.row > 10 ? -1 : 1);  // the apple behind: round it
        } else {
            turn(head.column > 40 ? -1 : 1, 0);
        }
    }

private:
    void turn(int x, int y) {
        if (x == dx && y == dy) {
            return;
        }
        driver.input().tap(x > 0 ? KeyCode::ArrowRight : x < 0 ? KeyCode::ArrowLeft
                                   : y > 0 ? KeyCode::ArrowDown : KeyCode::ArrowUp);
    }

    FrameDriver& driver;
    ShownCells::Place last;
    int dx = 1;  // it starts heading right
    int dy = 0;
};

TEST_F(SnakeTest, AnAppleRaisesTheScoreAndPlaysTheBite) {
    play();
    EXPECT_EQ(shownScore(), 0);
    // Sounds stay loaded from an earlier test's start: counted from here.
    const int bites = FrameDriver::timesPlayed("bite");
    Pilot pilot(driver);
    const bool ate = driver.runUntil(
        [&] {
            pilot.steer();
            return shownScore() != 0 || gameOverShown();
        },
        1500);
    ASSERT_TRUE(ate) << driver.screen().text();
    EXPECT_FALSE(gameOverShown()) << driver.screen().text();
    EXPECT_EQ(shownScore(), 1);
    EXPECT_EQ(FrameDriver::timesPlayed("bite"), bites + 1);
    EXPECT_TRUE(driver.screen().shows("*")) << "the next apple";
}

TEST_F(SnakeTest, TheWallEndsTheGameWithItsScore) {
    play();
    const int bites = FrameDriver::timesPlayed("bite");
    driver.input().tap(KeyCode::ArrowUp);
    // Eleven rows up at a row every three frames.
    ASSERT_TRUE(driver.runUntil([this] { return gameOverShown(); }, 60)) << driver.screen().text();
    EXPECT_TRUE(driver.screen().shows("Score: 0")) << driver.screen().text();
    EXPECT_FALSE(driver.screen().shows("@"));
    EXPECT_EQ(LogLines::count("snake: game over, score 0"), 1);
    EXPECT_EQ(FrameDriver::timesPlayed("bite"), bites + 1);  // the crash
}

// ENTER on the game-over screen, an arrow still held from the last game: a
// new game whose snake lives, with the score at 0; Q then quits.
TEST_F(SnakeTest, EnterRestartsAFreshGameAndQQuits) {
    play();
    driver.input().press(KeyCode::ArrowUp);
    ASSERT_TRUE(driver.runUntil([this] { return gameOverShown(); }, 60));
    driver.input().tap(KeyCode::Return);
    driver.run(2);
    EXPECT_FALSE(gameOverShown()) << driver.screen().text();
    EXPECT_EQ(shownScore(), 0);
    const ShownCells::Place head = driver.screen().find("@");
    ASSERT_TRUE(head.found()) << driver.screen().text();
    driver.input().release(KeyCode::ArrowUp);
    driver.input().tap(KeyCode::ArrowDown);  // away from the wall it will meet
    driver.run(30);
    EXPECT_FALSE(gameOverShown()) << driver.screen().text();
    EXPECT_EQ(LogLines::countContaining("snake: game over"), 1);

    driver.input().press(KeyCode::ArrowRight);
    ASSERT_TRUE(driver.runUntil([this] { return gameOverShown(); }, 200)) << driver.screen().text();
    driver.input().tap(KeyCode::Q);
    driver.run();
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
}

}  // namespace

// One X server of the tests' own, made before the first window opens.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const qv::testing::PrivateDisplay display;
    return RUN_ALL_TESTS();
}
