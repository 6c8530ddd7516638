/*
 * Checks that pausing freezes play completely and that resuming carries on from the same state.
 * The fixture builds the level in SetUp; a test queues keys or focus events, runs frames so that
 * they take effect, and then reads the game, the screen text, the log or the audio. Stillness is
 * judged by comparing snapshots taken before and after a stretch of frames. A second fixture
 * without a level shows that the title and story screens do not pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/CellGrid.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"

namespace {

using qv::KeyCode;

qv::GameManager& game() { return qv::GameManager::instance(); }
qv::WorldManager& world() { return qv::WorldManager::instance(); }

// What play is made of at a moment: enough to tell whether anything moved,
// drained, spawned or went on counting.
struct PlayState {
    float x = 0.0f;
    float y = 0.0f;
    int battery = 0;
    int steps = 0;
    int ghostsOut = 0;

    // Exact float comparison holds here: a frozen player has not moved at all, and the same inputs
    // from the same start repeat the same sums.
    bool operator==(const PlayState& other) const {
        return x == other.x && y == other.y && battery == other.battery && steps == other.steps &&
               ghostsOut == other.ghostsOut;
    }
};

std::ostream& operator<<(std::ostream& out, const PlayState& state) {
    return out << "(" << state.x << "," << state.y << ") battery " << state.battery << " steps " << state.steps
               << " ghosts " << state.ghostsOut;
}

// Play from room 0 with the real level and resources.
class PauseTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        loadResources();
        ScreenFlow::setStartScreenOpener([] { new StartingScreen(); });
        (new StoryScreen())->buildLevel();
        frame();
    }
    void TearDown() override {
        // The opener is static and outlives the fixture, so without this the next test would
        // inherit it.
        ScreenFlow::setStartScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    static Player* player() {
        // Looked up afresh on each call because the player can be destroyed during a test; null
        // then means that play has ended.
        const qv::ObjectArray found = world().objectsOfType("Player");
        return found.isEmpty() ? nullptr : static_cast<Player*>(found[0]);
    }
    static PlayState state() {
        PlayState now;
        const Player* p = player();
        now.x = p->getPosition().x;
        now.y = p->getPosition().y;
        now.battery = p->getBatteryView()->getValue();
        now.steps = game().getStepCount();
        now.ghostsOut = world().objectsOfType("Spirit").getCount();
        return now;
    }
    // True only if all three lines are on the screen; find gives a negative number for text it
    // cannot find.
    bool boxShown() const {
        return screen().find(12, "PAUSED") >= 0 && screen().find(14, "P or ESC: go on") >= 0 &&
               screen().find(16, "Q: give up") >= 0;
    }
    void focusChange(bool gained) {
        sf::Event event{};
        event.type = gained ? sf::Event::GainedFocus : sf::Event::LostFocus;
        input.queue(event);
    }
    // The log without the pause's own lines: what play did.
    std::vector<std::string> playLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : logMessages()) {
            if (line != "Paused" && line != "Going on") {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

// Tries all nine pairs of stopping and resuming key in one world, holding D through the pause so
// that a leak in the freeze would show as movement.
TEST_F(PauseTest, EachPauseKeyStopsTheWorldAndShowsTheBoxAndEachGoesOn) {
    for (const KeyCode stop : {KeyCode::P, KeyCode::Escape, KeyCode::Pause}) {
        for (const KeyCode go : {KeyCode::P, KeyCode::Escape, KeyCode::Pause}) {
            SCOPED_TRACE(std::string(qv::keyName(stop)) + " then " + qv::keyName(go));
            press(KeyCode::D);
            frame(3);
            tap(stop);
            frame();
            ASSERT_TRUE(game().isPaused());
            EXPECT_TRUE(boxShown());
            EXPECT_EQ(screen().charAt(25, 10), '+');
            EXPECT_EQ(screen().charAt(54, 18), '+');
            const PlayState paused = state();
            // Row 5 lies above the box and shows the world, row 12 runs through the box; together
            // they catch a change in either.
            const std::string picture = screen().rowText(5) + screen().rowText(12);
            // D still held: nothing walks, drains, spawns or animates.
            frame(60);
            EXPECT_EQ(state(), paused);
            EXPECT_EQ(screen().rowText(5) + screen().rowText(12), picture);

            tap(go);
            frame();
            EXPECT_FALSE(game().isPaused());
            EXPECT_FALSE(boxShown());
            // One frame is enough: the frame that handles the resuming key also moves the player.
            EXPECT_GT(state().x, paused.x) << "the held D walks again";
            release(KeyCode::D);
            frame();
        }
    }
}

TEST_F(PauseTest, PlayGoesOnExactlyWhereItStopped) {
    // The same inputs twice from the same start, the second time with a long
    // pause across the ghost's first appearance: everything play does, the
    // ghost's 15-second clock included, happens alike.
    const auto play = [this](bool pausing) {
        // Both runs draw the same random numbers, so a difference can only come from the pause.
        std::srand(7);
        press(KeyCode::D);
        frame(40);
        release(KeyCode::D);
        frame(60);
        if (pausing) {
            tap(KeyCode::P);
            // One frame in SetUp plus 40 and 60 here make 101, so the pause begins before step
            // 150, and its 400 frames would carry an unfrozen clock far past it. Equal step counts
            // at the end mean that exactly 400 frames added no step.
            frame(400);
            tap(KeyCode::P);
        }
        // The ghost comes out at step 150, and is still far away at the end.
        frame(60);
        press(KeyCode::S);
        frame(20);
        release(KeyCode::S);
        frame(20);
        return state();
    };
    const PlayState straight = play(false);
    const std::vector<std::string> straightLog = playLog();
    // Without a ghost both runs could match and still say nothing about its clock.
    ASSERT_GT(straight.ghostsOut, 0) << "the ghost came out in the straight run";

    // Rebuilds the level by hand for the second run; GoogleTest calls TearDown once more when the
    // test ends.
    TearDown();
    SetUp();
    const PlayState paused = play(true);
    EXPECT_EQ(paused, straight);
    EXPECT_EQ(playLog(), straightLog);
    EXPECT_EQ(logCount("Paused"), 1);
    EXPECT_EQ(logCount("Going on"), 1);
}

TEST_F(PauseTest, QWhilePausedGivesUpAsInPlay) {
    tap(KeyCode::P);
    frame();
    ASSERT_TRUE(game().isPaused());
    tap(KeyCode::Q);
    frame(2);
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(player(), nullptr);
    // Counted by class over the active objects; exactly one shows that Q opened the start screen
    // once, not twice.
    int startScreens = 0;
    for (int i = 0; i < world().activeObjects().getCount(); ++i) {
        startScreens += dynamic_cast<StartingScreen*>(world().activeObjects()[i]) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(startScreens, 1);
}

TEST_F(PauseTest, OtherKeysAndTheFocusComingBackDoNotEndThePause) {
    focusChange(false);
    frame();
    ASSERT_TRUE(game().isPaused()) << "looking away pauses";
    EXPECT_TRUE(boxShown());
    const PlayState paused = state();
    focusChange(true);
    for (const KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::C, KeyCode::K, KeyCode::H, KeyCode::W}) {
        tap(key);
    }
    frame(30);
    EXPECT_TRUE(game().isPaused()) << "still paused with the focus back";
    EXPECT_EQ(state(), paused);
    tap(KeyCode::Escape);
    frame();
    EXPECT_FALSE(game().isPaused());
}

// If a loss toggled the pause, the second event would resume play. One P afterwards is enough to
// go on, so the loss does not stack a second pause either.
TEST_F(PauseTest, AFocusLossWhilePausedKeepsThePause) {
    tap(KeyCode::P);
    frame();
    focusChange(false);
    frame();
    EXPECT_TRUE(game().isPaused()) << "a loss pauses, never toggles";
    tap(KeyCode::P);
    frame();
    EXPECT_FALSE(game().isPaused());
}

TEST_F(PauseTest, MusicPausesAndSoundsStopThenTheMusicGoesOn) {
    qv::Music* music = qv::ResourceManager::instance().findMusic("bgmusic");
    ASSERT_NE(music, nullptr);
    music->play(true);
    loadTone("beep");
    qv::playSound("beep");
    // The sound must be playing first, or its absence during the pause would prove nothing.
    ASSERT_TRUE(isPlaying("beep"));
    tap(KeyCode::P);
    frame();
    EXPECT_EQ(music->getMusic().getStatus(), sf::SoundSource::Paused);
    EXPECT_FALSE(isPlaying("beep"));
    tap(KeyCode::P);
    frame();
    EXPECT_EQ(music->getMusic().getStatus(), sf::SoundSource::Playing);
    EXPECT_FALSE(isPlaying("beep")) << "a stopped sound is not played again";
    music->stop();
}

// Only play pauses: the screens around it go on.
class PauseElsewhereTest : public qvtest::FrameHarness {};

// The loop runs twice: pass 0 on the title, pass 1 on the story, which the Return at the end of
// pass 0 opens.
TEST_F(PauseElsewhereTest, TheTitleAndTheStoryIgnoreThePauseKeysAndTheFocus) {
    loadResources();
    ScreenFlow::setStartScreenOpener([] { new StartingScreen(); });
    new StartingScreen();
    frame();
    for (int screenNumber = 0; screenNumber < 2; ++screenNumber) {
        for (const KeyCode key : {KeyCode::P, KeyCode::Escape, KeyCode::Pause}) {
            tap(key);
            frame();
            EXPECT_FALSE(game().isPaused()) << qv::keyName(key) << " on screen " << screenNumber;
        }
        sf::Event lost{};
        lost.type = sf::Event::LostFocus;
        input.queue(lost);
        // Read while the focus event is still queued, so the loss falls within the three counted
        // frames.
        const int steps = game().getStepCount();
        frame(3);
        EXPECT_FALSE(game().isPaused());
        EXPECT_EQ(game().getStepCount(), steps + 3) << "the screen goes on";
        tap(KeyCode::Return);  // the title to the story
        frame();
    }
    ScreenFlow::setStartScreenOpener(nullptr);
}

}  // namespace
