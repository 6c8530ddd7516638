/*
 * Plays the game from scripted keys, mostly by the autopilot, and checks how it ends and that the
 * same seed and keys give the same game. AutopilotTest puts counters in place of the win and
 * game-over screens; WholeGameTest connects the real screens and goes from the title through the
 * story and the game to its ending and back. Repeatability is checked by comparing logs line by
 * line, or levels object by object. The runs rely on a fixed seed, and planRoute() comes before
 * the game that playToWin() plays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/GameManager.h>
#include <quorvane/InputRecording.h>
#include <quorvane/RecordingInputSource.h>
#include <quorvane/ReplayInputSource.h>
#include <quorvane/InputCodes.h>
#include <quorvane/LogManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "game/Door.h"
#include "game/EndingScreen.h"
#include "game/Key.h"
#include "game/Program.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "game/WinningScreen.h"
#include "support/Autopilot.h"

namespace {

// Counts wins and captures instead of opening their screens, so a test can tell from won and
// caught how a game ended.
class AutopilotTest : public qvtest::Autopilot {
protected:
    void SetUp() override {
        // The game never seeds its generator: every run starts from this.
        std::srand(1);
        Autopilot::SetUp();
        connectOpeners();
    }

    // Planning explores the escape too: the openers go in after it.
    void connectOpeners() {
        ScreenFlow::setWinningScreenOpener([this] { ++won; });
        ScreenFlow::setGameOverScreenOpener([this] { ++caught; });
    }

    // The openers capture this and would stay in ScreenFlow after the test, so they must go before
    // the fixture does.
    void TearDown() override {
        ScreenFlow::setWinningScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        Autopilot::TearDown();
    }

    void startFromStory() {
        new StoryScreen();
        tapKey(qv::KeyCode::Return);
        advance();
    }

    std::vector<std::string> keyLines() const {
        std::vector<std::string> lines;
        for (const std::string& message : logMessages()) {
            // rfind() from position 0 can match only at the start, so this is a prefix test: "Key:
            // Mail Room" passes, a line with "Key: " further in does not.
            if (message.rfind("Key: ", 0) == 0) {
                lines.push_back(message);
            }
        }
        return lines;
    }

    int won = 0;
    int caught = 0;
};

TEST_F(AutopilotTest, WinsWithTheKeyboardAloneAndTheSameKeysPlayTheSameGame) {
    planRoute();
    connectOpeners();
    // Seeded again after planning, right before the story, as the second game is below; otherwise
    // the two could draw different numbers.
    std::srand(1);
    startFromStory();
    std::string why;
    ASSERT_TRUE(playToWin(30000, why)) << why;
    std::cout << "out of the building after " << recording.size() << " frames\n";
    EXPECT_EQ(won, 1);
    EXPECT_EQ(caught, 0);
    std::vector<std::string> wanted;
    for (const std::string& name : chain()) {
        wanted.push_back("Key: " + name);
    }
    EXPECT_EQ(keyLines(), wanted);
    EXPECT_EQ(logCount("3"), 8) << "one unlock per door";

    // Again from a fresh engine, the same keys at the same frames.
    const std::vector<std::string> firstGame = logMessages();
    // The messages and the keys are both copied before the engine restarts, since a fresh start
    // begins a new log.
    const auto inputs = recording;
    qv::GameManager& game = qv::GameManager::instance();
    game.stop();
    ASSERT_EQ(game.start(), 0);
    // The log is read below while the engine still runs, so no line may wait in a buffer.
    qv::LogManager::instance().setFlushEachLine(true);
    loadResources();
    std::srand(1);
    won = 0;
    // Drops any event or held key the first game left behind.
    input = qvtest::ScriptedInput();
    // No Return is tapped here: the recorded inputs bring it.
    new StoryScreen();
    replay(inputs);
    EXPECT_EQ(won, 1);
    const std::vector<std::string> secondGame = logMessages();
    std::size_t same = 0;
    // Counts the lines the two logs share from the start, so same is also the index of the first
    // difference: with 0 to 41 equal and 42 not, it is 42.
    while (same < firstGame.size() && same < secondGame.size() && firstGame[same] == secondGame[same]) {
        ++same;
    }
    EXPECT_EQ(same, firstGame.size()) << "first difference at line " << same << ": \""
                                      << (same < firstGame.size() ? firstGame[same] : "(end)") << "\" / \""
                                      << (same < secondGame.size() ? secondGame[same] : "(end)") << "\"";
    // A second log that only goes on longer passes the check above and fails here.
    EXPECT_EQ(secondGame.size(), firstGame.size());
}

TEST_F(AutopilotTest, StandingStillInTheFirstRoomTheGhostCatchesThePlayer) {
    startFromStory();
    for (int i = 0; i < 3000 && caught == 0; ++i) {
        advance();
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(qv::WorldManager::instance().objectsOfType("Player").isEmpty());
    EXPECT_EQ(logCount("Key: Mail Room"), 0);
}

// The whole program's flow: the real screens, from the title on.
class WholeGameTest : public qvtest::Autopilot {
protected:
    void SetUp() override {
        std::srand(1);
        Autopilot::SetUp();
    }

    // The openers outlive the fixture, so the next test must not find this one's screens still
    // connected.
    void TearDown() override {
        ScreenFlow::setStartScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        ScreenFlow::setWinningScreenOpener(nullptr);
        Autopilot::TearDown();
    }

    // As the program starts: the screens connected, the title in the world.
    void startProgram() {
        connectScreens();
        populateWorld();
    }

    // From a start screen into room 0.
    void startGame() {
        advance(5);
        // The first Return leaves the title, the second the story; each is tapped before the frame
        // that takes it.
        tapKey(qv::KeyCode::Return);
        advance();
        tapKey(qv::KeyCode::Return);
        advance();
    }

    // Finds the first active object of that class, or nullptr. A screen that waits as an inactive
    // object, like the start screen during a game, is not found, so this tells which screen is up.
    // Ask again after each frame rather than keep the pointer: screens come and go as frames run.
    template <typename Screen>
    static Screen* activeScreen() {
        const qv::ObjectArray& active = qv::WorldManager::instance().activeObjects();
        for (int i = 0; i < active.getCount(); ++i) {
            if (auto* screen = dynamic_cast<Screen*>(active[i])) {
                return screen;
            }
        }
        return nullptr;
    }

    // Every object of both arrays in order, as the game sees it (ids aside).
    static std::vector<std::string> layout() {
        std::vector<std::string> lines;
        const qv::WorldManager& world = qv::WorldManager::instance();
        // Active objects come first, so one that moves between the arrays changes the result even
        // if nothing else about it does.
        for (const qv::ObjectArray* array : {&world.activeObjects(), &world.inactiveObjects()}) {
            for (int i = 0; i < array->getCount(); ++i) {
                const qv::Object* object = (*array)[i];
                std::ostringstream line;
                line << object->getType() << " at (" << object->getPosition().x << ", " << object->getPosition().y
                     << ") room " << object->getRoomNumber() << " solid " << static_cast<int>(object->getSolidMode())
                     << " sprite " << (object->getSprite() != nullptr ? object->getSprite()->getLabel() : "-")
                     << (object->isActive() ? " active" : " inactive");
                // With the lock and the key names in the line, two levels with swapped keys or an
                // unlocked door compare unequal.
                if (const auto* door = dynamic_cast<const Door*>(object)) {
                    line << " door " << door->getKeyName() << (door->isLocked() ? " locked" : " open");
                } else if (const auto* key = dynamic_cast<const Key*>(object)) {
                    line << " key " << key->getName();
                }
                lines.push_back(line.str());
            }
        }
        return lines;
    }
};

TEST_F(WholeGameTest, WinsFromTheTitleWatchesTheCreditsAndPlaysAgain) {
    planRoute();
    startProgram();
    ASSERT_NE(activeScreen<StartingScreen>(), nullptr);
    startGame();
    const std::vector<std::string> firstLevel = layout();
    ASSERT_EQ(firstLevel.size(), 107u)
        << "the 101 of the level, the three views, the ghost, the pause control and the waiting start screen";

    std::string why;
    ASSERT_TRUE(playToWin(30000, why)) << why;
    ASSERT_NE(activeScreen<WinningScreen>(), nullptr);
    int frames = 0;
    bool forgiven = false;
    bool lastLine = false;
    while (activeScreen<StartingScreen>() == nullptr && frames < 3000) {
        advance();
        ++frames;
        // The credits move, so a line is on row 15 for only part of the time: every frame is
        // looked at and a hit is kept.
        forgiven = forgiven || screen().find(15, "You have proven yourself worthy of my forgiveness") >= 0;
        lastLine = lastLine || screen().find(15, "I hope I get an A for this...") >= 0;
    }
    EXPECT_TRUE(forgiven);
    EXPECT_TRUE(lastLine);
    ASSERT_NE(activeScreen<StartingScreen>(), nullptr) << "the credits never ended";
    // Walking in, the pause, and the credits rising from below to above the window.
    EXPECT_GT(frames, 1100);
    // Both bounds are exclusive, so 1101 to 1249 frames pass.
    EXPECT_LT(frames, 1250);
    EXPECT_EQ(activeScreen<WinningScreen>(), nullptr);

    startGame();
    // Nothing reseeds the generator between the two games, so the level has to come out the same
    // whatever numbers were drawn before.
    EXPECT_EQ(layout(), firstLevel);
}

// The autopilot's win recorded as the program records a player's game, the
// file read back and played into a fresh engine: the same log, line for line.
// With QV_RECORDING_DIR set, the recording and the log are left there as
// win.rec and win.log, for the real program to replay (tests/e2e/replay.sh).
TEST_F(WholeGameTest, ARecordedWinReplaysLineForLine) {
    planRoute();
    const char* keep = std::getenv("QV_RECORDING_DIR");
    const std::string folder = keep != nullptr && *keep != '\0' ? keep : ".";
    const std::string file = folder + "/win.rec";

    // From a fresh start, as the program begins: only the program's lines.
    qv::GameManager& game = qv::GameManager::instance();
    const auto restart = [&game] {
        game.stop();
        ASSERT_EQ(game.start(), 0);
        qv::LogManager::instance().setFlushEachLine(true);
        // Seeded after start(), so both games begin at the same point of the sequence whatever
        // start() drew.
        std::srand(1);
    };
    restart();
    qv::RecordingInputSource recorder(input);
    std::string error;
    ASSERT_TRUE(recorder.open(file, error)) << error;
    source = &recorder;
    setUpGame("");
    startGame();
    std::string why;
    ASSERT_TRUE(playToWin(30000, why)) << why;
    for (int frames = 0; activeScreen<StartingScreen>() == nullptr && frames < 3000; ++frames) {
        advance();
    }
    ASSERT_NE(activeScreen<StartingScreen>(), nullptr) << "the credits never ended";
    advance(5);
    tapKey(qv::KeyCode::Q);
    advance();
    ASSERT_TRUE(game.getGameOver()) << "Q on the title quits";
    ASSERT_TRUE(recorder.finish(game.getFrameCount(), error)) << error;
    const std::vector<std::string> recordedGame = logMessages();
    ASSERT_GE(logCount("3"), 8);
    // Written before restart() begins a new log.
    if (keep != nullptr && *keep != '\0') {
        std::ofstream(folder + "/win.log") << logText();
    }

    qv::InputRecording recording;
    ASSERT_TRUE(recording.load(file, error)) << error;
    restart();
    input = qvtest::ScriptedInput();
    qv::ReplayInputSource replay(input, recording);
    source = &replay;
    setUpGame("");
    int frames = 0;
    // One frame more than recorded is allowed: with 500 recorded frames, a game that never quits
    // stops at 501, and the comparison below fails instead of the loop running on.
    while (!game.getGameOver() && frames <= recording.frameCount()) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, recording.frameCount()) << "the replay ends where the recorded game did";
    EXPECT_FALSE(replay.finished()) << "the game quit by itself, before the recording ran out";
    const std::vector<std::string> replayedGame = logMessages();
    std::size_t same = 0;
    while (same < recordedGame.size() && same < replayedGame.size() && recordedGame[same] == replayedGame[same]) {
        ++same;
    }
    EXPECT_EQ(same, recordedGame.size()) << "first difference at line " << same + 1;
    EXPECT_EQ(replayedGame.size(), recordedGame.size());
    // replay and recorder are locals, so source must not point at either once the test returns.
    source = nullptr;
}

TEST_F(WholeGameTest, CaughtTheGameOverScreenLeadsBackToANewGame) {
    startProgram();
    startGame();
    const std::vector<std::string> firstLevel = layout();
    int frames = 0;
    while (activeScreen<EndingScreen>() == nullptr && frames < 3000) {
        advance();
        ++frames;
    }
    ASSERT_NE(activeScreen<EndingScreen>(), nullptr) << "the ghost never came";
    EXPECT_TRUE(qv::WorldManager::instance().objectsOfType("Player").isEmpty());
    advance(131);
    EXPECT_GE(screen().find(21, "The Ghost caught you. Now you're captured forever."), 0);

    tapKey(qv::KeyCode::Return);
    advance();
    EXPECT_NE(activeScreen<StartingScreen>(), nullptr);
    EXPECT_EQ(activeScreen<EndingScreen>(), nullptr);
    startGame();
    // Compared with the level before the loss, so an object left over from the lost game would
    // fail it.
    EXPECT_EQ(layout(), firstLevel);
}

}  // namespace
