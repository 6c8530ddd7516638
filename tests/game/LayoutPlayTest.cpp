/*
 * Plays the real level with keys pressed by keycode under several keyboard layouts, and checks
 * what the game makes of them: walking, giving up, pausing, the key names it shows, rebound keys
 * and replayed recordings. The fixture focuses the game's window and reads input from the engine's
 * stack. The tests call play() to build a level, press with keys.down and mostly poll with
 * frameUntil, because a press travels through the X server and arrives at no fixed frame. Giving
 * up shows as a rise in startScreens, which tests that play several levels set back to zero for
 * each.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputRecording.h>
#include <quorvane/InputStack.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/CommandLine.h"
#include "game/KeyBindings.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"
#include "support/PhysicalKeys.h"
#include "support/PrivateDisplay.h"

namespace {

// The X keycodes of a PC keyboard (evdev), by the US key at each place.
constexpr unsigned int AT_Q = 24;
constexpr unsigned int AT_W = 25;
constexpr unsigned int AT_A = 38;
constexpr unsigned int AT_S = 39;
constexpr unsigned int AT_D = 40;
constexpr unsigned int AT_I = 31;
constexpr unsigned int AT_P = 33;
constexpr unsigned int UP = 111;
constexpr unsigned int LEFT = 113;
constexpr unsigned int RIGHT = 114;
constexpr unsigned int DOWN = 116;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

// Looked up afresh on each call, since a test may clear the world and build another level. It
// gives null when the world holds no Player, and the tests use the result unchecked, so call it
// after play().
Player* player() {
    const qv::ObjectArray found = world().objectsOfType("Player");
    return found.isEmpty() ? nullptr : static_cast<Player*>(found[0]);
}

// The real game on an X server of the test's own: keys pressed by place
// through XTest under a layout set with setxkbmap, read by the engine's own
// input stack over the real window, played by the real level.
class LayoutPlayTest : public qvtest::FrameHarness {
protected:
    // GoogleTest runs TearDown even after a skip, so the teardown has to cope with a harness that
    // was not set up.
    void SetUp() override {
        if (!keys.missing().empty()) {
            GTEST_SKIP() << keys.missing();
        }
        FrameHarness::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be looked for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        loadResources();
        // Giving up now raises a counter instead of opening the start screen. The lambda holds
        // this fixture's address, so TearDown takes it out again before the fixture is gone.
        ScreenFlow::setStartScreenOpener([this] { ++startScreens; });
        // This is the top of the stack at this moment. When the top changes, as it may when a
        // replay starts, source has to be set again.
        source = &qv::GameManager::instance().input().top();
        // XTest sends keys to whichever window has the focus, so the game's window is focused by
        // its X handle. With --sync the command returns once the focus has really moved; without
        // that the first presses could be lost.
        const std::string id = std::to_string(qv::GraphicsManager::instance().getWindow()->getSystemHandle());
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " 2>/dev/null").c_str()), 0);
    }
    // Bindings, opener and layout outlive the fixture, so each is put back for the next test.
    void TearDown() override {
        KeyBindings::setInForce(KeyBindings::defaults());
        ScreenFlow::setStartScreenOpener(nullptr);
        FrameHarness::TearDown();
        keys.setLayout("us");
    }

    // Clear the world before playing a second level in one test: player() takes the first Player
    // it finds, which could be the old one.
    void play() {
        (new StoryScreen())->buildLevel();
        frame();
    }
    // Frames, a little apart as the game's are, until done says so or a
    // second has gone by; false then.
    bool frameUntil(const std::function<bool()>& done) {
        // The steady clock keeps the one-second limit true even if the system's time is changed
        // meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
            frame();
            // Asked after the frame, so a condition that already holds still costs one frame.
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Declared before keys, so it is built first and destroyed last, and keys has a display for
    // its whole life.
    qvtest::PrivateDisplay display;
    qvtest::PhysicalKeys keys;
    int startScreens = 0;
};

// A key and the direction the Player should report while it alone is held. A step sideways is 1.5,
// a step up or down 1.
struct Walk {
    unsigned int keycode;
    float dx;
    float dy;
};

// The four places and the four arrows walk the same way on every layout.
const Walk WALKS[] = {
    {AT_W, 0.0f, -1.0f}, {AT_A, -1.5f, 0.0f}, {AT_S, 0.0f, 1.0f}, {AT_D, 1.5f, 0.0f},
    {UP, 0.0f, -1.0f},   {LEFT, -1.5f, 0.0f}, {DOWN, 0.0f, 1.0f}, {RIGHT, 1.5f, 0.0f},
};

// On the French layout the key at A prints Q and the key at Q prints A. So Q walks left there and
// must not give up, and the key at Q's place does nothing of the kind either; on the other three
// layouts that place gives up.
TEST_F(LayoutPlayTest, EachPlaceAndEachArrowWalksOnEveryLayoutAndAQThatDoesNotWalkGivesUp) {
    struct Layout {
        const char* name;
        bool qPlaceGivesUp;  // the key where a US keyboard has Q
    };
    // Russian alone gives Cyrillic everywhere, which SFML cannot name: its
    // keys are read where a US keyboard has them.
    for (const Layout layout : {Layout{"us", true}, Layout{"fr", false}, Layout{"de", true}, Layout{"ru", true}}) {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(keys.setLayout(layout.name));
        startScreens = 0;
        play();
        for (const Walk& walk : WALKS) {
            SCOPED_TRACE("keycode " + std::to_string(walk.keycode));
            const qv::Vec2 from = player()->getPosition();
            keys.down(walk.keycode);
            // Waits for any direction at all and compares the exact one afterwards, so that a
            // wrong direction is printed rather than reported as a timeout.
            const bool walked = frameUntil([] { return player()->getDirection() != qv::Vec2(); });
            EXPECT_TRUE(walked);
            EXPECT_EQ(player()->getDirection(), qv::Vec2(walk.dx, walk.dy));
            // Held, the walk goes on frame after frame.
            frame(3);
            const qv::Vec2 moved = player()->getPosition() - from;
            // Each product is positive when the move has the sign of the wanted direction: for
            // left, moving by -3 gives -3 * -1.5 = 4.5. The axis not walked multiplies by zero and
            // cannot pass. No exact distance is asked, as the number of frames walked varies.
            EXPECT_TRUE(moved.x * walk.dx > 0.0f || moved.y * walk.dy > 0.0f)
                << "moved by (" << moved.x << ", " << moved.y << ")";
            keys.up(walk.keycode);
            // The Player must stand still before the next key goes down, or the two directions
            // would mix.
            EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(); })) << "not let go";
            EXPECT_EQ(player()->getSpeed(), 0.0f);
        }
        // Diagonally: two places held at once.
        keys.down(AT_W);
        keys.down(AT_D);
        // The directions of the two keys add up: (0, -1) and (1.5, 0) give (1.5, -1). Letting go
        // of W leaves D's part alone.
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(1.5f, -1.0f); }));
        keys.up(AT_W);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(1.5f, 0.0f); }));
        keys.up(AT_D);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(); }));
        EXPECT_EQ(startScreens, 0) << "no walking key gave up";

        keys.down(AT_Q);
        // Where the key should not give up, this waits out the full second before it returns
        // false.
        const bool gaveUp = frameUntil([this] { return startScreens > 0; });
        keys.up(AT_Q);
        frame();
        EXPECT_EQ(gaveUp, layout.qPlaceGivesUp);
        // The deletion is queued, so a frame has to run before the next layout's level is built.
        world().queueDeleteAll();
        frame();
    }
}

// One key has two meanings here: under the French layout the key at A walks left in play and gives
// up while the pause box is open.
TEST_F(LayoutPlayTest, OnAzertyTheQThatWalksLeftGivesUpFromThePauseBox) {
    ASSERT_TRUE(keys.setLayout("fr"));
    play();
    keys.down(AT_A);
    EXPECT_TRUE(frameUntil([] { return player()->getDirection().x < 0.0f; })) << "Q walks left";
    keys.up(AT_A);
    EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(); }));
    EXPECT_EQ(startScreens, 0);

    keys.down(AT_P);
    EXPECT_TRUE(frameUntil([] { return qv::GameManager::instance().isPaused(); }));
    keys.up(AT_P);
    frame(2);
    // find gives the column where the text starts in that row, and a negative number when it is
    // not there.
    EXPECT_GE(screen().find(16, "Q: give up"), 0) << screen().rowText(16);
    keys.down(AT_A);
    EXPECT_TRUE(frameUntil([this] { return startScreens > 0; })) << "Q in the pause box gives up";
    keys.up(AT_A);
    frame();
    // Giving up must end the pause as well, or the game would stay frozen behind the start screen.
    EXPECT_FALSE(qv::GameManager::instance().isPaused());
}

// The texts follow the letters the layout prints at the four walking places. Where these are not W
// A S D, the arrows are named too. Where Q is one of them, as on the French layout, giving up is
// shown as P then Q.
TEST_F(LayoutPlayTest, TheInstructionsAndTheHelpNameTheKeysAsTheLayoutShowsThem) {
    struct Case {
        const char* layout;
        const char* walking;   // row 13 of the instructions
        const char* givingUp;  // row 20
        const char* helpWalk;  // the help's walking line
    };
    const Case cases[] = {
        {"us", "1. WASD Movement", "6. Q: Return to Main Menu", "  W A S D          walk\n"},
        {"de", "1. WASD Movement", "6. Q: Return to Main Menu", "  W A S D          walk\n"},
        {"fr", "1. ZQSD or arrow keys: Movement", "6. P then Q: Return to Main Menu", "  Z Q S D, arrows  walk\n"},
        {"us dvorak", "1. ,AOE or arrow keys: Movement", "6. Q: Return to Main Menu", "  , A O E, arrows  walk\n"},
        // Cyrillic the game cannot draw nor SFML name: the keys are read, and
        // named, as where a US keyboard has them.
        {"ru", "1. WASD Movement", "6. Q: Return to Main Menu", "  W A S D          walk\n"},
    };
    new StartingScreen();
    // The menu comes once the art has faded in.
    ASSERT_TRUE(frameUntil([this] { return screen().find(15, "Press I to see instructions") >= 0; }) ||
                frameUntil([this] { return screen().find(15, "Press I to see instructions") >= 0; }) ||
                frameUntil([this] { return screen().find(15, "Press I to see instructions") >= 0; }));
    keys.down(AT_I);
    ASSERT_TRUE(frameUntil([this] { return screen().find(12, "Your goal") >= 0; }));
    keys.up(AT_I);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Changed while the screen is up: the next frames follow.
        ASSERT_TRUE(keys.setLayout(c.layout));
        // Column 10 is checked too, so a line that is right but moved fails. Row 13 is waited for;
        // by then row 20 has been redrawn as well and can be read at once.
        EXPECT_TRUE(frameUntil([this, &c] { return screen().find(13, c.walking) == 10; })) << screen().rowText(13);
        EXPECT_EQ(screen().find(20, c.givingUp), 10) << screen().rowText(20);
        const std::string help = usageText("quorvane.log", "settings.ini");
        EXPECT_NE(help.find(c.helpWalk), std::string::npos) << help;
    }
}

TEST_F(LayoutPlayTest, KeysReboundInTheSettingsPlayOnEveryLayoutAndARefusedLineChangesNothing) {
    // The stream is a temporary, closed at the end of this statement, so load reads a complete
    // file.
    std::ofstream("settings.ini") << "[keys]\nwalk-up = pos:I\ngive-up = pos:W\ntake = pos:A\n";
    std::vector<std::string> problems;
    KeyBindings::setInForce(KeyBindings::load("settings.ini", problems));
    EXPECT_EQ(problems, std::vector<std::string>{"Settings: settings.ini line 4: pos:A is walk-left's already; "
                                                 "take keeps its keys"});
    for (const char* layout : {"fr", "us"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(keys.setLayout(layout));
        startScreens = 0;
        play();
        keys.down(AT_I);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(0.0f, -1.0f); }));
        keys.up(AT_I);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(); }));
        keys.down(AT_A);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(-1.5f, 0.0f); })) << "still walks left";
        keys.up(AT_A);
        EXPECT_TRUE(frameUntil([] { return player()->getDirection() == qv::Vec2(); }));
        EXPECT_EQ(startScreens, 0);
        keys.down(AT_W);
        EXPECT_TRUE(frameUntil([this] { return startScreens > 0; })) << "the key at W gives up now";
        keys.up(AT_W);
        world().queueDeleteAll();
        frame();
    }
}

// Records a walk under one layout and replays it under another, comparing the Player's position
// frame by frame. Both runs seed rand with 7 just before the level is built, so that chance plays
// out the same in each.
TEST_F(LayoutPlayTest, ARecordingMadeOnAzertyReplaysTheSameWalkOnUs) {
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_TRUE(keys.setLayout("fr"));
    std::srand(7);
    play();
    std::string error;
    qv::RecordingInputSource& recorder = game.input().recorder();
    ASSERT_TRUE(recorder.open("azerty.rec", error)) << error;
    // The frame count runs on from level to level, so the starting point is kept to shift the
    // recording later.
    const int first = game.getFrameCount();
    std::vector<qv::Vec2> walked;
    const auto step = [&walked, this] {
        frame();
        walked.push_back(player()->getPosition());
    };
    // Z (up), then Q (left) held with S (down): the places of W, A and S.
    for (const unsigned int keycode : {AT_W, AT_A}) {
        keys.down(keycode);
        for (int i = 0; i < 8; ++i) {
            step();
        }
        if (keycode == AT_A) {
            keys.down(AT_S);
        }
        for (int i = 0; i < 8; ++i) {
            step();
        }
        keys.up(keycode);
    }
    keys.up(AT_S);
    for (int i = 0; i < 8; ++i) {
        step();
    }
    ASSERT_TRUE(recorder.finish(game.getFrameCount(), error)) << error;
    EXPECT_EQ(startScreens, 0);
    EXPECT_LT(walked.back().x, walked.front().x) << "walked left";

    qv::InputRecording recorded;
    ASSERT_TRUE(recorded.load("azerty.rec", error)) << error;
    std::ifstream text("azerty.rec");
    const std::string lines((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    // Each key is written with the letter the layout prints, then the US name of its place: the
    // key at W prints Z on the French layout.
    EXPECT_NE(lines.find(" Z@W pressed"), std::string::npos) << lines;
    EXPECT_NE(lines.find(" Q@A held"), std::string::npos) << lines;

    // The same frames again on a US keyboard, where Z and Q sit elsewhere.
    world().queueDeleteAll();
    frame();
    ASSERT_TRUE(keys.setLayout("us"));
    std::srand(7);
    play();
    // Both counts are taken right after play(), so their difference moves the recording onto the
    // new level. If recording began at frame 2 and this level starts at 60, the offset is 58, and
    // an input of frame 5 is replayed at 63.
    const int offset = game.getFrameCount() - first;
    qv::InputRecording shifted;
    for (qv::RecordedInput input : recorded.inputs()) {
        input.frame += offset;
        shifted.add(input);
    }
    shifted.setFrameCount(recorded.frameCount() + offset);
    game.input().replay(shifted);
    // Starting the replay may have changed the top of the stack, so the frames below must read
    // from the new one.
    source = &game.input().top();
    std::vector<qv::Vec2> replayed;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        frame();
        replayed.push_back(player()->getPosition());
    }
    EXPECT_EQ(replayed, walked);
}

}  // namespace
