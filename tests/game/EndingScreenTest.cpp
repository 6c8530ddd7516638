/*
 * Drives EndingScreen through a frame harness and checks what lands in the character grid, the
 * sounds and the world. EndScreenTest prepares the art, the tone and the music, can create the
 * screen from inside a step broadcast, and holds the face, text and colour checks that the derived
 * fixtures share. The schedule test predicts the face from the same random seed that the screen
 * under test then uses, so the order of seeding, creating and stepping matters. The key tests
 * either send a key through a frame or hand events straight to handleEvent() to see its answer.
 * World, resources and step count are process-wide, so the tests work from the current count and
 * stop sounds left over from before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventOut.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Music.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sound.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/EndingScreen.h"
#include "game/StartingScreen.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::Color;
using qv::KeyboardAction;
using qv::KeyCode;

constexpr Color FACE_FILE_COLOR = Color::Cyan;  // screen-face.txt
constexpr int REVEAL_STEP = 130;

qv::WorldManager& world() { return qv::WorldManager::instance(); }
// The count that the next frame's step will carry. expectedFaces() adds the frame index to it, so
// it has to be read before the first frame runs.
int nextStepCount() { return qv::GameManager::instance().getStepCount(); }

qv::Music* music(const std::string& label) { return qv::ResourceManager::instance().findMusic(label); }
// A label that was never loaded also gives false, so callers need no null check of their own.
bool musicPlaying(const std::string& label) {
    qv::Music* found = music(label);
    return found != nullptr && found->getMusic().getStatus() == sf::SoundSource::Playing;
}

// Returns the first active object whose dynamic type is T or derives from it, or null when there
// is none. The pointer is good only until a frame deletes the object.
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

// The colour of the art after the screen's intro step n (n >= 1).
Color artColourAt(int step) {
    struct Shade {
        int from;
        Color colour;
    };
    // Sorted from the highest start down, because the loop takes the first row whose start has
    // been reached. Step 70 passes over 130, 85 and 75 and stops at 65, giving WhiteAlpha155. In
    // ascending order every step would match the row for 1.
    static const Shade SHADES[] = {{130, Color::WhiteAlpha175}, {85, Color::White},         {75, Color::WhiteAlpha175},
                                   {65, Color::WhiteAlpha155},  {55, Color::WhiteAlpha105}, {1, Color::WhiteAlpha55}};
    for (const Shade& shade : SHADES) {
        if (step >= shade.from) {
            return shade.colour;
        }
    }
    ADD_FAILURE() << "no colour before step 1";
    return Color::Black;
}

struct Text {
    int row;
    int column;  // centred on 40
    const char* text;
};

// The column is 40 minus half the length: the 21 characters of the last text give 40 - 10 = 30,
// the 52 of the middle one 40 - 26 = 14. A changed text needs its column worked out again.
const Text TEXTS[] = {
    {21, 15, "The Ghost caught you. Now you're captured forever."},
    {22, 14, "Unless you press ENTER to return to the start screen"},
    {23, 30, "Or press Q to give up"},
};

class EndScreenTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        if (withArt) {
            loadFixtureSprite("screen-face.txt", "gameend");
        }
        // Looked up before loading, so a tone that is already in the resource manager is used
        // again. The stop() below silences one still playing, which would upset the check that the
        // sound has not started yet.
        if (qv::ResourceManager::instance().findSound("gameover") == nullptr) {
            loadTone("gameover");
        }
        qv::ResourceManager::instance().findSound("gameover")->stop();
        if (music("bgmusic") == nullptr) {
            // ASSERT leaves SetUp when the load fails, before the play() below would go through a
            // null pointer.
            ASSERT_EQ(qv::ResourceManager::instance().loadMusic(std::string(QV_FIXTURES_DIR) + "/sound-tone.ogg",
                                                                 "bgmusic"),
                      0);
        }
        // Left playing by the start screen when the ghost strikes.
        music("bgmusic")->play(true);
    }

    void TearDown() override {
        music("bgmusic")->stop();
        FrameHarness::TearDown();
    }

    // As the ghost's catch does: from inside the step broadcast.
    // The screen lands in created.
    void createAtNextStep() {
        created = nullptr;
        if (trigger == nullptr) {
            trigger = new qvtest::RecordingObject();
        }
        // created does two jobs: it hands the screen to the test, and once set it keeps the
        // handler from making another screen at later steps. A second call clears it and reuses
        // the same trigger, so the next step makes one more screen.
        trigger->onEvent = [this](const qv::Event& event) {
            if (event.getType() == qv::STEP_EVENT && created == nullptr) {
                created = new EndingScreen();
            }
        };
    }

    bool redAt(int x, int y, char ch) const {
        const qv::CellGrid::Cell cell = screen().at(x, y);
        return cell.ch == ch && cell.color == Color::Red;
    }

    bool anyTextShown() const {
        for (const Text& text : TEXTS) {
            if (screen().find(text.row, text.text) != -1) {
                return true;
            }
        }
        return false;
    }

    // Brows, mouth and texts for these offsets; nothing of them otherwise.
    void expectFace(bool revealed, int dx, int dy, int jaw) const {
        EXPECT_TRUE(redAt(36 - dx, 10 - dy, 'G'));
        EXPECT_TRUE(redAt(46 - dx, 10 - dy, 'G'));
        EXPECT_EQ(redAt(36 - dx, 9 - dy, '\\'), revealed);
        EXPECT_EQ(redAt(46 - dx, 9 - dy, '/'), revealed);
        if (!revealed) {
            // Row 10 holds the eyes even before the reveal, and the brow cells of row 9 were
            // checked above; the other rows of the face and the texts have to be blank across all
            // 80 columns.
            for (int row = 8; row <= 23; ++row) {
                if (row != 9 && row != 10) {
                    EXPECT_EQ(screen().rowText(row), std::string(80, ' ')) << "row " << row;
                }
            }
            EXPECT_FALSE(anyTextShown());
            return;
        }
        EXPECT_EQ(screen().find(16, "|)vvvv|)"), 38);
        EXPECT_TRUE(redAt(38, 16, '|'));
        if (jaw == 0) {
            EXPECT_EQ(screen().find(17, "` /     /"), 36);
            EXPECT_EQ(screen().find(18, "^^^^^"), 39);
        } else {
            // The jaw covers the gap between the two slashes.
            EXPECT_EQ(screen().find(17, "` /^^^^^/"), 36);
            EXPECT_EQ(screen().rowText(18), std::string(80, ' '));
        }
        EXPECT_TRUE(redAt(36, 17, '`'));
        EXPECT_TRUE(redAt(39, 18 - jaw, '^'));
        for (const Text& text : TEXTS) {
            EXPECT_EQ(screen().find(text.row, text.text), text.column) << text.text;
            EXPECT_EQ(screen().at(text.column, text.row).color, Color::White);
        }
    }

    Color artColour() const {
        // The letter shows that the cell belongs to the art, so its colour is the art's. This is
        // EXPECT because ASSERT works only in functions that return void.
        EXPECT_EQ(screen().charAt(0, 0), 'F');
        return screen().at(0, 0).color;
    }

    bool withArt = true;
    qvtest::RecordingObject* trigger = nullptr;
    EndingScreen* created = nullptr;
};

TEST_F(EndScreenTest, TakesRoomSevenButStaysInEveryRoom) {
    // An object in room 2 shows the room change from the world's side: it goes inactive once the
    // new screen has set room 7. The screen itself carries room -1 and so is still active after
    // the switch to room 0 below.
    auto* level = new qvtest::RecordingObject();
    level->setRoomNumber(2);
    world().setRoom(2);
    auto* end = new EndingScreen();
    EXPECT_EQ(world().getCurrentRoom(), 7);
    EXPECT_FALSE(level->isActive());
    EXPECT_EQ(end->getRoomNumber(), -1);
    EXPECT_FALSE(end->isCentered());
    EXPECT_EQ(end->getPosition(), qv::Vec2(0.0f, 0.0f));
    EXPECT_EQ(end->getBox().getOrigin(), qv::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(end->getBox().getWidth(), 3.0f);
    world().setRoom(0);
    EXPECT_TRUE(end->isActive());
}

TEST_F(EndScreenTest, FadesInWithItsEyesAndRevealsTheFaceAtStep130) {
    createAtNextStep();
    frame();
    EndingScreen* end = created;
    ASSERT_NE(end, nullptr);
    // No step yet in the frame of the catch: the art as its file has it.
    EXPECT_EQ(end->getIntroStep(), 0);
    EXPECT_EQ(artColour(), FACE_FILE_COLOR);
    expectFace(false, 0, 0, 0);
    EXPECT_FALSE(isPlaying("gameover"));

    // Runs five steps past the reveal so that the counter check after the loop has something to
    // show: 135 steps have been taken by then, yet getIntroStep() stands at 131.
    for (int step = 1; step <= REVEAL_STEP + 5; ++step) {
        frame();
        SCOPED_TRACE("step " + std::to_string(step));
        if (step == 1) {
            EXPECT_TRUE(isPlaying("gameover"));
            EXPECT_FALSE(qv::ResourceManager::instance().findSound("gameover")->getSound().getLoop());
        }
        EXPECT_EQ(artColour(), artColourAt(step));
        EXPECT_EQ(end->isRevealed(), step >= REVEAL_STEP);
        if (step < REVEAL_STEP) {
            expectFace(false, 0, 0, 0);
        } else if (step == REVEAL_STEP) {
            // The generator is not seeded in this test, and the engine's step count may be a
            // multiple of 60 or 45 just now, so the offsets are read from the screen instead of
            // being predicted.
            expectFace(true, end->getEyeOffsetX(), end->getEyeOffsetY(), end->getJawOffset());
        }
    }
    EXPECT_EQ(end->getIntroStep(), 131);
    // The start screen's music plays on underneath.
    EXPECT_TRUE(musicPlaying("bgmusic"));

    // A second catch finds the art as the first screen left it.
    world().queueDelete(end);
    createAtNextStep();
    frame();
    ASSERT_NE(created, nullptr);
    // The first screen went past step 130, hence this shade. The new screen was made during the
    // frame's step and has not had one itself; its own first step then sets the shade for step 1.
    EXPECT_EQ(artColour(), Color::WhiteAlpha175);
    frame();
    EXPECT_EQ(artColour(), Color::WhiteAlpha55);
}

// A model of the face after the reveal: every 60th step new eye offsets
// (x, then y); every 45th the jaw opens, or an open one draws its fate.
struct FaceState {
    int dx;
    int dy;
    int jaw;
    bool operator==(const FaceState& other) const {
        return dx == other.dx && dy == other.dy && jaw == other.jaw;
    }
};

// Frame k is the screen's intro step k + 1, but the multiples of 60 and 45 are taken of the
// engine's step count s. With firstStep = 100 the reveal comes at k = 129, where s is 229; the
// eyes first draw at s = 240 and the jaw first opens at s = 270.
std::vector<FaceState> expectedFaces(unsigned seed, int firstStep, int frames) {
    std::srand(seed);
    FaceState state{0, 0, 0};
    std::vector<FaceState> states;
    for (int k = 0; k < frames; ++k) {
        const int s = firstStep + k;
        if (k + 1 >= REVEAL_STEP) {
            if (s % 60 == 0) {
                // The draws have to come in the screen's order: x, y, then the jaw, as at s = 360,
                // where both periods meet. One draw too many, too few or swapped shifts the values
                // that follow.
                state.dx = std::rand() % 2;
                state.dy = std::rand() % 2;
            }
            if (s % 45 == 0) {
                // A closed jaw opens without a draw and only an open one calls rand(), so the
                // number of draws depends on the state.
                state.jaw = state.jaw == 0 ? 1 : std::rand() % 2;
            }
        }
        states.push_back(state);
    }
    return states;
}

class FaceScheduleTest : public EndScreenTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(FaceScheduleTest, EyesAndBrowsMoveEverySixtyStepsAndTheJawEveryFortyFive) {
    // Twelve jaw periods after the reveal: 130 + 540 = 670 frames.
    const int frames = REVEAL_STEP + 45 * 12;
    const int firstStep = nextStepCount();
    // The prediction uses up the random sequence, so the seed is set again below before the screen
    // is made. From there to the last frame nothing else may call std::rand(), or model and screen
    // drift apart.
    const std::vector<FaceState> expected = expectedFaces(GetParam(), firstStep, frames);

    std::srand(GetParam());
    auto* end = new EndingScreen();
    int jawOpenFrames = 0;
    for (int k = 0; k < frames; ++k) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(k) + ", step count " + std::to_string(firstStep + k));
        const FaceState& e = expected[k];
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        ASSERT_EQ((FaceState{end->getEyeOffsetX(), end->getEyeOffsetY(), end->getJawOffset()}), e);
        expectFace(k + 1 >= REVEAL_STEP, e.dx, e.dy, e.jaw);
        // An opened jaw stays open for a whole period at least.
        if (e.jaw == 1) {
            // Counts one unbroken run of open frames and judges it when the jaw closes. Opened at
            // s = 270, the jaw can close at 315 at the earliest, which makes 45. A run still open
            // at the last frame is not judged.
            ++jawOpenFrames;
        } else if (jawOpenFrames > 0) {
            EXPECT_GE(jawOpenFrames, 45);
            jawOpenFrames = 0;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FaceScheduleTest, ::testing::Values(1u, 5u, 777u, 31337u));

struct KeyCase {
    const char* name;
    KeyCode key;
    int framesBefore;
};

// gtest prints a parameter through PrintTo when there is one, so failure messages show the case's
// name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EndKeyTest : public EndScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EndKeyTest, EnterAndQWorkFromTheFirstFrame) {
    const KeyCase& c = GetParam();
    auto* end = new EndingScreen();
    frame(c.framesBefore);
    tap(c.key);
    frame();
    if (c.key == KeyCode::Q) {
        EXPECT_TRUE(qv::GameManager::instance().getGameOver());
        // Q raises the game-over flag and nothing more: the screen stays in the world and no start
        // screen is made.
        EXPECT_TRUE(world().activeObjects().contains(end));
        EXPECT_EQ(findActive<StartingScreen>(), nullptr);
        return;
    }
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    // Gone at the update of the same frame; the start screen took over.
    EXPECT_FALSE(world().activeObjects().contains(end));
    // This test makes no trigger object, so the start screen has to be the only one left. It is
    // expected to have counted one step by the end of the frame in which it was made.
    EXPECT_EQ(world().activeObjects().getCount(), 1);
    auto* start = findActive<StartingScreen>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(world().getCurrentRoom(), 6);
    EXPECT_EQ(start->getIntroStep(), 1);
}

// The last argument names the tests after their cases. gtest requires such names to be unique and
// free of spaces, which is why the words are run together.
INSTANTIATE_TEST_SUITE_P(Keys, EndKeyTest,
                         ::testing::Values(KeyCase{"EnterAtOnce", KeyCode::Return, 0},
                                           KeyCase{"EnterWhileFading", KeyCode::Return, 60},
                                           KeyCase{"EnterRevealed", KeyCode::Return, 140},
                                           KeyCase{"QAtOnce", KeyCode::Q, 0},
                                           KeyCase{"QRevealed", KeyCode::Q, 140}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    KeyCode key;
    KeyboardAction action;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class EndAnswerTest : public EndScreenTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EndAnswerTest, HeldOrReleasedKeysDoNothingAndAreAnsweredZero) {
    const AnswerCase& c = GetParam();
    auto* end = new EndingScreen();
    // Handed straight to the screen, past the input handling, because the returned answer is under
    // test. The frame further down shows that no deletion was queued either.
    EXPECT_EQ(end->handleEvent(qv::EventKeyboard(c.key, c.action)), 0);
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    EXPECT_EQ(findActive<StartingScreen>(), nullptr);
    frame();
    EXPECT_TRUE(world().activeObjects().contains(end));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EndAnswerTest,
    ::testing::Values(AnswerCase{"ReturnDown", KeyCode::Return, KeyboardAction::KeyDown},
                      AnswerCase{"ReturnReleased", KeyCode::Return, KeyboardAction::KeyReleased},
                      AnswerCase{"QDown", KeyCode::Q, KeyboardAction::KeyDown},
                      AnswerCase{"QReleased", KeyCode::Q, KeyboardAction::KeyReleased},
                      AnswerCase{"IPressed", KeyCode::I, KeyboardAction::KeyPressed}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(EndScreenTest, AnswersOneToStepsAndZeroToKeysItActsOn) {
    auto* end = new EndingScreen();
    EXPECT_EQ(end->handleEvent(qv::EventStep(0)), 1);
    EXPECT_EQ(end->handleEvent(qv::EventOut()), 0);
    EXPECT_EQ(end->handleEvent(qv::EventKeyboard(KeyCode::Q, KeyboardAction::KeyPressed)), 0);
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
    // Q leaves the screen able to act, so the same object can still take Enter. The start screen
    // is active as soon as handleEvent() returns, with no frame in between.
    EXPECT_EQ(end->handleEvent(qv::EventKeyboard(KeyCode::Return, KeyboardAction::KeyPressed)), 0);
    EXPECT_NE(findActive<StartingScreen>(), nullptr);
}

// No face art loaded.
class EndScreenWithoutArtTest : public EndScreenTest {
protected:
    // Set in the constructor because gtest calls SetUp() after construction, and SetUp() reads the
    // flag.
    EndScreenWithoutArtTest() { withArt = false; }
};

TEST_F(EndScreenWithoutArtTest, EyesFaceAndTextsStillShow) {
    auto* end = new EndingScreen();
    EXPECT_EQ(end->getSprite(), nullptr);
    frame(REVEAL_STEP);
    // The art starts at (0, 0), so a blank row 0 shows that none was drawn. Face and texts appear
    // at their usual places without it.
    EXPECT_EQ(screen().rowText(0), std::string(80, ' '));
    EXPECT_EQ(screen().find(16, "|)vvvv|)"), 38);
    EXPECT_EQ(screen().find(21, TEXTS[0].text), TEXTS[0].column);
}

}  // namespace
