/*
 * Plays the title screen frame by frame and compares the drawn cells, music, eyes, menu and key
 * handling with tables and with a model of its random draws. The fixture loads the title art and
 * two silent music tracks, and most checks read the character grid rather than the screen object.
 * Two clocks matter: the fade and the menu follow the screen's own intro step, while the eye
 * movements follow the game's global step count. Because the eyes draw from rand(), tests that
 * depend on them seed the generator before the screen is constructed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>

#include <quorvane/Color.h>
#include <quorvane/EventCollision.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventMouse.h>
#include <quorvane/EventOut.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Music.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/Player.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::Color;
using qv::KeyCode;

constexpr Color TITLE_FILE_COLOR = Color::Green;  // screen-title.txt
// Zero-based, so this is the frame in which the intro step reaches 130.
constexpr int MENU_FRAME = 129;                   // frames counted from the screen's first step
// Zero-based as well: the intro step reaches 85 here, the same step at which the art turns fully
// white.
constexpr int EYES_FRAME = 84;

qv::WorldManager& world() { return qv::WorldManager::instance(); }
// Read before a frame runs, this is the count that frame's step will carry, which the eye schedule
// is reckoned from.
int nextStepCount() { return qv::GameManager::instance().getStepCount(); }

qv::Music* music(const std::string& label) { return qv::ResourceManager::instance().findMusic(label); }
bool musicPlaying(const std::string& label) {
    qv::Music* found = music(label);
    // A label that is not loaded counts as not playing, so the null test must come before the
    // status is read.
    return found != nullptr && found->getMusic().getStatus() == sf::SoundSource::Playing;
}

// Music records outlive a test; each test starts with them loaded and silent.
void loadQuietMusic(const std::string& label) {
    // Loading is skipped when the label is already known. If loading fails, the ASSERT returns
    // from this helper, so the stop() below is not reached with a null record.
    if (music(label) == nullptr) {
        ASSERT_EQ(qv::ResourceManager::instance().loadMusic(std::string(QV_FIXTURES_DIR) + "/sound-tone.ogg", label),
                  0);
    }
    music(label)->stop();
}

// A generator state in which the screen's first draw, rand() % 3, opens the eyes.
void seedWithEyesOpen() {
    // The trial draw uses up the value it tests, so the generator is seeded again with the same
    // number; the screen's constructor then draws that very value. Any result that is not a
    // multiple of 3 ends the search.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 3 != 0) {
            std::srand(seed);
            return;
        }
    }
}

// Returns the first active object of the type or one derived from it, and null when there is none.
// Inactive objects are passed over, so a start screen that was put away is not found.
template <typename T>
T* findActive() {
    const qv::ObjectArray& active = world().activeObjects();
    for (int i = 0; i < active.getCount(); ++i) {
        if (auto* found = dynamic_cast<T*>(active[i])) {
            return found;
        }
    }
    return nullptr;
}

// Looks in both lists, so a result of 1 proves that an earlier start screen was removed and not
// merely made inactive.
int countStartScreens() {
    int count = 0;
    for (const qv::ObjectArray* array : {&world().activeObjects(), &world().inactiveObjects()}) {
        for (int i = 0; i < array->getCount(); ++i) {
            count += dynamic_cast<StartingScreen*>((*array)[i]) != nullptr ? 1 : 0;
        }
    }
    return count;
}

struct Line {
    int row;
    Color colour;
    const char* text;
};

// The first line also serves as the marker by which menuShown() recognises the menu.
const std::vector<Line> MENU = {
    {15, Color::White, "Press I to see instructions"},
    {16, Color::White, "Press ENTER to start game"},
    {17, Color::White, "Press Q to quit"},
};

// Rows 21 and 22 are left out on purpose of the check: they must stay blank, which the toggle test
// verifies. As in the menu, the first line is the marker for instructionsShown().
const std::vector<Line> INSTRUCTIONS = {
    {12, Color::White, "Your goal: Collect the keys to escape"},
    {13, Color::White, "1. WASD Movement"},
    {14, Color::Magenta, "2. Hold C: Charge your phone. Charging stations are magenta"},
    {15, Color::White, "3. SPACE: Pick up a key or attempt to unlock a red door."},
    {16, Color::White, "   Unlocked doors will turn green"},
    {17, Color::Yellow, "4. H: Hide. Hiding places are yellow."},
    {18, Color::Yellow, "   When you're hiding, the ghost cannot find you"},
    {19, Color::White, "5. K: Cycle through your keys"},
    {20, Color::White, "6. Q: Return to Main Menu"},
    {23, Color::White, "   I: Turn off instructions"},
    {24, Color::White, "   ENTER to start game"},
};

// The colour of the art after the screen's intro step n.
Color artColourAt(int step, Color before45) {
    struct Shade {
        int from;
        Color colour;
    };
    // Ordered from the latest step down, because the first entry reached wins: step 60 passes 130,
    // 85, 75 and 65 and stops at 55. Ascending order would give the step 45 shade for everything
    // later. Step 130 dims the art again, just as the menu appears.
    static const Shade SHADES[] = {{130, Color::WhiteAlpha175}, {85, Color::White},         {75, Color::WhiteAlpha175},
                                   {65, Color::WhiteAlpha155},  {55, Color::WhiteAlpha105}, {45, Color::WhiteAlpha55}};
    for (const Shade& shade : SHADES) {
        if (step >= shade.from) {
            return shade.colour;
        }
    }
    // Before step 45 the art keeps the colour it already had: the file's own for a first screen,
    // black for one opened after an earlier screen was reset.
    return before45;
}

class StartScreenTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        loadFixtureSprite("screen-title.txt", "gamestart");
        loadQuietMusic("bgmusic");
        loadQuietMusic("endsong");
    }

    void TearDown() override {
        // One test installs an opener, which must not carry over into the next.
        ScreenFlow::setStartScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    // Every cell of each line, leading blanks included, drawn in its colour
    // from column x.
    void expectLines(const std::vector<Line>& lines, int x) const {
        for (const Line& line : lines) {
            const std::string text = line.text;
            for (int i = 0; i < static_cast<int>(text.size()); ++i) {
                const qv::CellGrid::Cell cell = screen().at(x + i, line.row);
                // Stops at the first undrawn cell, as the character and colour comparisons below
                // would mean nothing there.
                ASSERT_TRUE(cell.drawn) << "row " << line.row << " column " << x + i;
                EXPECT_EQ(cell.ch, text[i]) << "row " << line.row << " column " << x + i;
                EXPECT_EQ(cell.color, line.colour) << "row " << line.row;
            }
        }
    }

    // find() gives the column of the text in that row, or -1 when it is absent.
    bool menuShown() const { return screen().find(MENU[0].row, MENU[0].text) != -1; }
    bool instructionsShown() const { return screen().find(INSTRUCTIONS[0].row, INSTRUCTIONS[0].text) != -1; }

    bool eyeAt(int x, int y) const {
        const qv::CellGrid::Cell cell = screen().at(x, y);
        return cell.ch == 'G' && cell.color == Color::Red;
    }
    int eyesOnScreen() const {
        int count = 0;
        // The area covers the eyes at home, (36, 10) and (46, 10), and also shifted by one cell
        // left, up or both. A stray eye left behind by a move would raise the count above 2.
        for (int y = 9; y <= 10; ++y) {
            for (int x = 35; x <= 46; ++x) {
                count += eyeAt(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    // The art's top-left cell, 'T' in the fixture.
    Color artColour() const {
        // Confirms that the cell still shows the art before its colour is taken as the art's
        // colour.
        EXPECT_EQ(screen().charAt(0, 0), 'T');
        return screen().at(0, 0).color;
    }
};

TEST_F(StartScreenTest, TakesRoomSixAndSilencesTheWinningMusic) {
    auto* level = new qvtest::RecordingObject();
    level->setRoomNumber(0);
    auto* everywhere = new qvtest::RecordingObject();
    world().setRoom(0);
    // The winning music has to be playing beforehand, or the silence checked below would prove
    // nothing.
    music("endsong")->play(true);

    auto* start = new StartingScreen();
    EXPECT_EQ(start->getRoomNumber(), 6);
    // The constructor itself switches the room, which deactivates the object of room 0. The object
    // without a room number stays active.
    EXPECT_EQ(world().getCurrentRoom(), 6);
    EXPECT_TRUE(start->isActive());
    EXPECT_FALSE(level->isActive());
    EXPECT_TRUE(everywhere->isActive());
    EXPECT_FALSE(musicPlaying("endsong"));
    // Construction does not start the title music; the fade test shows it playing after the first
    // frame.
    EXPECT_FALSE(musicPlaying("bgmusic"));
    // Hung from the top-left corner, which is where it stays.
    EXPECT_FALSE(start->isCentered());
    EXPECT_EQ(start->getPosition(), qv::Vec2(0.0f, 0.0f));
    EXPECT_EQ(start->getBox().getOrigin(), qv::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(start->getBox().getWidth(), 4.0f);
    EXPECT_FLOAT_EQ(start->getBox().getHeight(), 2.0f);
    // The first draw is rand() % 3, so it lies between 0 and 2, with 0 meaning closed eyes.
    EXPECT_GE(start->getEyesOpen(), 0);
    EXPECT_LT(start->getEyesOpen(), 3);
}

TEST_F(StartScreenTest, FadesInToTheMusicAndShowsTheMenuOnItsHundredAndThirtiethFrame) {
    seedWithEyesOpen();
    auto* start = new StartingScreen();
    // With closed eyes nothing would be drawn at frame 84, and the eye checks in the loop would
    // fail for a correct screen.
    ASSERT_GT(start->getEyesOpen(), 0);

    for (int k = 0; k <= 140; ++k) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(k));
        if (k == 0) {
            EXPECT_TRUE(musicPlaying("bgmusic"));
            EXPECT_TRUE(music("bgmusic")->getMusic().getLoop());
        }
        // Frame k has already taken intro step k + 1, so the change to full white at step 85 shows
        // at k = 84.
        EXPECT_EQ(artColour(), artColourAt(k + 1, TITLE_FILE_COLOR));
        EXPECT_EQ(menuShown(), k >= MENU_FRAME);
        EXPECT_EQ(start->isMenuShown(), k >= MENU_FRAME);
        EXPECT_FALSE(instructionsShown());
        if (k < MENU_FRAME) {
            // Still until the menu: both eyes in place, or none.
            EXPECT_EQ(eyeAt(36, 10) && eyeAt(46, 10), k >= EYES_FRAME);
            EXPECT_EQ(eyesOnScreen(), k >= EYES_FRAME ? 2 : 0);
        }
    }
    // 141 frames have run, yet the intro step stands at 131: it stops counting once the menu is
    // up.
    EXPECT_EQ(start->getIntroStep(), 131);
    expectLines(MENU, 27);
}

// A model of the eyes after the menu: every 60th step new offsets (x, then
// y), every 35th a new eyesOpen, all from the one generator.
struct EyeState {
    // Offsets are subtracted from the home cells, so 1 moves both eyes a column to the left, and
    // dy of 1 a row up.
    int dx;
    int dy;
    int open;
    bool operator==(const EyeState& other) const {
        return dx == other.dx && dy == other.dy && open == other.open;
    }
};

std::vector<EyeState> expectedEyes(unsigned seed, int firstStep, int frames) {
    std::srand(seed);
    // This mirrors the draw in the constructor and has to come first, since both sides must
    // consume the generator in the same order.
    EyeState state{0, 0, std::rand() % 3};
    std::vector<EyeState> states;
    for (int k = 0; k < frames; ++k) {
        // The menu condition uses the screen's own frame number k, but the modulo tests use the
        // global step count s.
        const int s = firstStep + k;
        if (k >= MENU_FRAME) {
            // On a step divisible by both 60 and 35 the two offsets are drawn before the blink.
            // Swapping the blocks would hand out the same random numbers to different fields.
            if (s % 60 == 0) {
                state.dx = std::rand() % 2;
                state.dy = std::rand() % 2;
            }
            if (s % 35 == 0) {
                // Drawn modulo 5 here, unlike the first draw modulo 3, so after the menu the eyes
                // are closed for one value in five.
                state.open = std::rand() % 5;
            }
        }
        states.push_back(state);
    }
    return states;
}

class EyeScheduleTest : public StartScreenTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EyeScheduleTest, EyesMoveEverySixtyAndBlinkEveryThirtyFiveStepsOnceTheMenuShows) {
    const int firstStep = nextStepCount();
    // Past the first step count after the menu that is a multiple of both.
    int frames = MENU_FRAME + 1;
    // 420 is the least common multiple of 60 and 35. With a first step count of 0 the loop stops
    // at 421 frames, whose last one is step 420, and the 5 added below look just past it.
    while ((firstStep + frames - 1) % 420 != 0) {
        ++frames;
    }
    frames += 5;
    // The model runs first and uses up the generator, so it is seeded again below, directly before
    // the screen makes its own first draw.
    const std::vector<EyeState> expected = expectedEyes(GetParam(), firstStep, frames);

    std::srand(GetParam());
    auto* start = new StartingScreen();
    for (int k = 0; k < frames; ++k) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(k) + ", step count " + std::to_string(firstStep + k));
        const EyeState& e = expected[k];
        // An ASSERT, because after one wrong draw the later states would differ as well and bury
        // the first mismatch.
        ASSERT_EQ((EyeState{start->getEyeOffsetX(), start->getEyeOffsetY(), start->getEyesOpen()}), e);
        const bool drawn = k >= EYES_FRAME && e.open > 0;
        EXPECT_EQ(eyeAt(36 - e.dx, 10 - e.dy), drawn);
        EXPECT_EQ(eyeAt(46 - e.dx, 10 - e.dy), drawn);
        EXPECT_EQ(eyesOnScreen(), drawn ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EyeScheduleTest, ::testing::Values(1u, 7u, 2024u, 99991u));

struct ToggleCase {
    const char* name;
    // Each tap flips the choice while nothing of it is visible yet, so an even number leaves the
    // menu and an odd number the instructions.
    int tapsBeforeMenu;
    bool instructions;
};

class InstructionsToggleTest : public StartScreenTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(InstructionsToggleTest, IBeforeTheMenuDecidesWhatShowsAtStep130) {
    const ToggleCase& c = GetParam();
    new StartingScreen();
    frame(10);
    for (int i = 0; i < c.tapsBeforeMenu; ++i) {
        tap(KeyCode::I);
        frame();
    }
    // Together with the 10 frames and one per tap this makes 129 frames, the last before the menu.
    // With two taps that is 10 + 2 + 117.
    frame(MENU_FRAME - 10 - c.tapsBeforeMenu);
    EXPECT_FALSE(menuShown());
    EXPECT_FALSE(instructionsShown());
    frame();
    EXPECT_EQ(instructionsShown(), c.instructions);
    EXPECT_EQ(menuShown(), !c.instructions);
    if (c.instructions) {
        expectLines(INSTRUCTIONS, 10);
        EXPECT_EQ(screen().rowText(21), std::string(80, ' '));
        EXPECT_EQ(screen().rowText(22), std::string(80, ' '));
    } else {
        expectLines(MENU, 27);
    }

    // And I keeps switching between the two.
    tap(KeyCode::I);
    frame();
    EXPECT_EQ(instructionsShown(), !c.instructions);
    EXPECT_EQ(menuShown(), c.instructions);
}

INSTANTIATE_TEST_SUITE_P(Taps, InstructionsToggleTest,
                         ::testing::Values(ToggleCase{"None", 0, false}, ToggleCase{"Once", 1, true},
                                           ToggleCase{"Twice", 2, false}),
                         [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, HoldingIActsOnlyOnThePress) {
    auto* start = new StartingScreen();
    press(KeyCode::I);
    // The key stays down for 149 frames. If repeats toggled too, the choice would flip on each of
    // them; the release below must not flip it either.
    frame(MENU_FRAME + 20);
    EXPECT_TRUE(start->isInstructionsShown());
    EXPECT_TRUE(instructionsShown());
    release(KeyCode::I);
    frame();
    EXPECT_TRUE(instructionsShown());
}

class QuitTest : public StartScreenTest, public ::testing::WithParamInterface<int> {};

// The cases quit on the very first frame, during the fade and after the menu has appeared.
TEST_P(QuitTest, QEndsTheProgramAtAnyTime) {
    new StartingScreen();
    frame(GetParam());
    ASSERT_FALSE(qv::GameManager::instance().getGameOver());
    tap(KeyCode::Q);
    frame();
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
}

INSTANTIATE_TEST_SUITE_P(FramesBefore, QuitTest, ::testing::Values(0, 60, 140));

TEST_F(StartScreenTest, EnterBeforeTheMenuStartsAStoryAndResetsTheScreen) {
    auto* start = new StartingScreen();
    tap(KeyCode::I);
    // 100 frames lie between the eyes at step 85 and the menu at step 130, so there are eyes,
    // instructions and a white fade for the reset to undo.
    frame(100);
    ASSERT_TRUE(start->isEyesShown());
    ASSERT_TRUE(start->isInstructionsShown());
    ASSERT_EQ(artColour(), Color::White);

    // Pressed and not released, so the key is still held in the frames that follow; the checks
    // after frame(5) show that holding it starts no second story.
    press(KeyCode::Return);
    frame();
    auto* story = findActive<StoryScreen>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(world().getCurrentRoom(), 8);
    // The same press does not build the level as well.
    EXPECT_EQ(findActive<Player>(), nullptr);
    EXPECT_FALSE(start->isActive());
    EXPECT_TRUE(world().inactiveObjects().contains(start));
    EXPECT_FALSE(start->isEyesShown());
    EXPECT_FALSE(start->isMenuShown());
    EXPECT_FALSE(start->isInstructionsShown());
    // The put-away screen takes no further steps, so its count stays 0 until the end of the test.
    EXPECT_EQ(start->getIntroStep(), 0);
    EXPECT_EQ(start->getEyeOffsetX(), 0);
    EXPECT_EQ(start->getEyeOffsetY(), 0);
    EXPECT_GE(start->getEyesOpen(), 0);
    EXPECT_LT(start->getEyesOpen(), 3);
    // The reset blackens the sprite, and this colour is what a later start screen begins with.
    EXPECT_EQ(start->getSprite()->getColor(), Color::Black);
    // The title is no longer drawn.
    EXPECT_NE(screen().charAt(0, 0), 'T');
    frame(5);
    EXPECT_EQ(findActive<StoryScreen>(), story);
    EXPECT_EQ(start->getIntroStep(), 0);
}

TEST_F(StartScreenTest, ALaterStartScreenShowsBlackArtUntilItsStep45) {
    // Q during play asks for the start screen through this opener, so the test supplies one that
    // builds a real screen.
    ScreenFlow::setStartScreenOpener([] { new StartingScreen(); });
    new StartingScreen();
    frame(140);
    tap(KeyCode::Return);
    frame();
    ASSERT_NE(findActive<StoryScreen>(), nullptr);

    // Play, as the level would leave it, then Q.
    auto* player = new Player();
    player->setRoomNumber(0);
    player->setPosition(qv::Vec2(40.0f, 15.0f));
    // Leaves the story's room and makes the player active, since the Q is handled during play.
    world().setRoom(0);
    frame(3);
    tap(KeyCode::Q);
    frame();
    // The old start screen went with the rest of the level.
    EXPECT_EQ(countStartScreens(), 1);
    EXPECT_EQ(world().inactiveObjects().getCount(), 0);
    ASSERT_EQ(world().activeObjects().getCount(), 1);
    auto* later = findActive<StartingScreen>();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(world().getCurrentRoom(), 6);
    // Its first step came in the frame of the Q.
    EXPECT_EQ(later->getIntroStep(), 1);
    EXPECT_EQ(artColour(), Color::Black);
    // Starts at 2 because step 1 was already taken and checked. Black lasts through step 44 and
    // the first shade appears at 45.
    for (int step = 2; step <= 50; ++step) {
        frame();
        EXPECT_EQ(artColour(), step < 45 ? Color::Black : Color::WhiteAlpha55) << "step " << step;
    }
}

struct EventCase {
    const char* name;
    // Hands one event straight to the screen and passes back what handleEvent returned, so no
    // frame runs in between.
    std::function<int(StartingScreen&)> send;
    int answer;
    bool instructions;  // afterwards
};

// GoogleTest finds these overloads by argument type, which is why they share the namespace of the
// structs. Without them it would print the parameters as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class StartEventTest : public StartScreenTest, public ::testing::WithParamInterface<EventCase> {};

int sendKey(StartingScreen& start, KeyCode key, qv::KeyboardAction action) {
    return start.handleEvent(qv::EventKeyboard(key, action));
}

// What each case must leave alone is checked here as well: no quit, no story, and the screen still
// active. This catches Q or Return acting on a held or released key.
TEST_P(StartEventTest, AnswersAndActsOnlyAsItShould) {
    const EventCase& c = GetParam();
    auto* start = new StartingScreen();
    EXPECT_EQ(c.send(*start), c.answer);
    EXPECT_EQ(start->isInstructionsShown(), c.instructions);
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    EXPECT_EQ(findActive<StoryScreen>(), nullptr);
    EXPECT_TRUE(start->isActive());
}

using qv::KeyboardAction;

INSTANTIATE_TEST_SUITE_P(
    Events, StartEventTest,
    ::testing::Values(
        EventCase{"Step", [](StartingScreen& s) { return s.handleEvent(qv::EventStep(0)); }, 1, false},
        EventCase{"IPressed", [](StartingScreen& s) { return sendKey(s, KeyCode::I, KeyboardAction::KeyPressed); }, 0,
                  true},
        EventCase{"OtherKeyPressed",
                  [](StartingScreen& s) { return sendKey(s, KeyCode::A, KeyboardAction::KeyPressed); }, 0, false},
        EventCase{"IDown", [](StartingScreen& s) { return sendKey(s, KeyCode::I, KeyboardAction::KeyDown); }, 0, false},
        EventCase{"IReleased", [](StartingScreen& s) { return sendKey(s, KeyCode::I, KeyboardAction::KeyReleased); },
                  0, false},
        EventCase{"QDown", [](StartingScreen& s) { return sendKey(s, KeyCode::Q, KeyboardAction::KeyDown); }, 0, false},
        EventCase{"ReturnDown",
                  [](StartingScreen& s) { return sendKey(s, KeyCode::Return, KeyboardAction::KeyDown); }, 0, false},
        EventCase{"ReturnReleased",
                  [](StartingScreen& s) { return sendKey(s, KeyCode::Return, KeyboardAction::KeyReleased); }, 0,
                  false},
        EventCase{"Mouse", [](StartingScreen& s) { return s.handleEvent(qv::EventMouse()); }, 0, false},
        EventCase{"Out", [](StartingScreen& s) { return s.handleEvent(qv::EventOut()); }, 0, false},
        EventCase{"Collision",
                  [](StartingScreen& s) { return s.handleEvent(qv::EventCollision(&s, &s, qv::Vec2())); }, 0, false}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, KeysItActsOnAreAnsweredZero) {
    auto* start = new StartingScreen();
    EXPECT_EQ(sendKey(*start, KeyCode::Q, KeyboardAction::KeyPressed), 0);
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
    // Sent after Q has set the game-over flag, and Return still starts the story.
    EXPECT_EQ(sendKey(*start, KeyCode::Return, KeyboardAction::KeyPressed), 0);
    EXPECT_NE(findActive<StoryScreen>(), nullptr);
}

// No title art loaded: the screen has nothing of its own to draw.
class StartScreenWithoutArtTest : public qvtest::FrameHarness {};

TEST_F(StartScreenWithoutArtTest, EyesMenuAndEnterStillWork) {
    seedWithEyesOpen();
    auto* start = new StartingScreen();
    EXPECT_EQ(start->getSprite(), nullptr);
    frame(EYES_FRAME + 1);
    // With 9 blanks between the two eyes, a match at column 36 places the second one at 46.
    EXPECT_EQ(screen().find(10, "G         G"), 36);
    // 85 + 45 frames make 130, so the frame in which the menu first shows has just run.
    frame(MENU_FRAME - EYES_FRAME);
    EXPECT_EQ(screen().find(15, "Press I to see instructions"), 27);
    EXPECT_EQ(screen().rowText(0), std::string(80, ' '));
    tap(KeyCode::Return);
    frame();
    EXPECT_NE(findActive<StoryScreen>(), nullptr);
}

}  // namespace
