/*
 * Steps the winning scene frame by frame and checks positions, text, music and rooms against a
 * fixed timetable. Constructing a WinningScreen sets up a walking figure, a player and the
 * credits; the figure walks in, stands while a line of text shows, then walks back as the credits
 * roll, and a StartingScreen takes over at the end. Sprites have to be loaded before the scene is
 * constructed, since it looks them up then. Frame numbers count from the scene's first step, so
 * the pause constants serve all the tests that build a scene and step it at once. A second fixture
 * repeats the whole run with the game's real art.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include <SFML/Audio.hpp>

#include <quorvane/Color.h>
#include <quorvane/EventCollision.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventOut.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Music.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/StartingScreen.h"
#include "game/WinningScreen.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::KeyboardAction;
using qv::KeyCode;
using qv::Vec2;

const std::string FORGIVENESS = "You have proven yourself worthy of my forgiveness";
// The text has 49 characters, and 30 - 49 / 2 = 6 in whole numbers, so it fills columns 6 to 54.
constexpr int FORGIVENESS_COLUMN = 6;  // centred on 30
const std::string LAST_LINE = "I hope I get an A for this...";
// 29 characters: 28 - 29 / 2 = 14, so the text fills columns 14 to 42.
constexpr int LAST_LINE_COLUMN = 14;  // centred on 28
constexpr int TEXT_ROW = 15;

// Frames counted from the screen's first step. 160 moves of 0.3 take the
// figure from 80 to just below 32; it stands there for 61 steps.
constexpr int PAUSE_FIRST_FRAME = 160;
// Inclusive: frames 160 to 220 are 61 steps. On the last of them the text still shows, but the
// figure already moves back and the pause count is 0 again.
constexpr int PAUSE_LAST_FRAME = 220;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

qv::Music* music(const std::string& label) { return qv::ResourceManager::instance().findMusic(label); }
bool musicPlaying(const std::string& label) {
    qv::Music* found = music(label);
    return found != nullptr && found->getMusic().getStatus() == sf::SoundSource::Playing;
}

// Loads the tone fixture under the label unless a track is already there, so each SetUp can call
// it. The ASSERT returns from this helper alone, not from its caller.
void loadMusicOnce(const std::string& label) {
    if (music(label) == nullptr) {
        ASSERT_EQ(qv::ResourceManager::instance().loadMusic(std::string(QV_FIXTURES_DIR) + "/sound-tone.ogg", label),
                  0);
    }
}

// Returns the first active object of type T, or null. Inactive objects are not searched, so a
// screen that is in the world but not active counts as not found.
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

// Looks for the address in both lists and does not read through the pointer here, which lets the
// tests ask about objects that the scene's end has deleted.
bool inWorld(const qv::Object* object) {
    return world().activeObjects().contains(object) || world().inactiveObjects().contains(object);
}

class WinScreenTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        loadMusicOnce("bgmusic");
        loadMusicOnce("endsong");
        // Silenced before each test, so that finding it playing later proves that the scene
        // started it.
        music("endsong")->stop();
        // Playing since the start screen.
        music("bgmusic")->play(true);
    }

    void TearDown() override {
        music("bgmusic")->stop();
        music("endsong")->stop();
        FrameHarness::TearDown();
    }

    // Call this before constructing the scene; a scene built without it has null sprites. The
    // parameter swaps in other art for the player, such as the tall one that reaches the text row.
    void loadSceneFixtures(const char* player = "screen-standing.txt") {
        loadFixtureSprite("screen-figure.txt", "win_tolvak");
        loadFixtureSprite(player, "player");
        loadFixtureSprite("screen-credits.txt", "credits");
        loadFixtureSprite("screen-title.txt", "gamestart");
    }

    // Whether the text shows on its row from its column, leaving out the
    // cells under an object's art (drawn after the text).
    bool textShown(const std::string& text, int column, const WinningScreen* scene) const {
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const int x = column + i;
            // With a null scene no cell is skipped and the whole text must match. Otherwise the
            // scene must still be alive, because covered() reads its three objects.
            if (scene != nullptr && covered(x, TEXT_ROW, scene)) {
                continue;
            }
            if (screen().charAt(x, TEXT_ROW) != text[i]) {
                return false;
            }
        }
        return true;
    }

    // Tests the cell against the world boxes of the figure, the player and the credits, edges
    // included. With the margin, a box 3 wide that starts at x 18.5 spans 17.5 to 22.5 and so
    // covers columns 18 to 22.
    static bool covered(int x, int y, const WinningScreen* scene) {
        for (const qv::Object* object : {scene->getFigure(), scene->getPlayerFigure(), scene->getCredits()}) {
            const qv::Box box = object->getWorldBox();
            const float cx = static_cast<float>(x);
            const float cy = static_cast<float>(y);
            // A cell more on each side for the rounding of centred art.
            if (cx >= box.getOrigin().x - 1.0f && cx <= box.getOrigin().x + box.getWidth() + 1.0f &&
                cy >= box.getOrigin().y - 1.0f && cy <= box.getOrigin().y + box.getHeight() + 1.0f) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WinScreenTest, SetsTheSceneOutsideAndChangesTheMusic) {
    loadSceneFixtures();
    // Stands in for a level object in another room: it must turn inactive when the scene switches
    // the world to room 5.
    auto* level = new qvtest::RecordingObject();
    level->setRoomNumber(2);
    world().setRoom(2);

    auto* scene = new WinningScreen();
    // No frame has run yet, so everything checked in this test is the work of the constructor.
    EXPECT_EQ(world().getCurrentRoom(), 5);
    EXPECT_FALSE(level->isActive());
    EXPECT_EQ(scene->getRoomNumber(), -1);
    EXPECT_EQ(scene->getSprite(), nullptr);
    EXPECT_FALSE(musicPlaying("bgmusic"));
    EXPECT_TRUE(musicPlaying("endsong"));
    EXPECT_TRUE(music("endsong")->getMusic().getLoop());

    const qv::Object* figure = scene->getFigure();
    EXPECT_EQ(figure->getSprite()->getLabel(), "win_tolvak");
    EXPECT_EQ(figure->getPosition(), Vec2(80.0f, 19.0f));
    EXPECT_EQ(figure->getAnimationDelay(), 6);
    EXPECT_EQ(figure->getVelocity(), Vec2(-0.3f, 0.0f));
    EXPECT_EQ(figure->getRoomNumber(), 5);
    EXPECT_EQ(figure->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_TRUE(figure->isCentered());
    // The box of centred art starts half its size to the left of and above the position, so -1.5
    // and -0.5 fit art 3 wide and 1 tall.
    EXPECT_EQ(figure->getBox().getOrigin(), Vec2(-1.5f, -0.5f));

    const qv::Object* player = scene->getPlayerFigure();
    EXPECT_EQ(player->getSprite()->getLabel(), "player");
    EXPECT_EQ(player->getPosition(), Vec2(20.0f, 20.0f));
    EXPECT_EQ(player->getAnimationDelay(), 0);
    EXPECT_FLOAT_EQ(player->getSpeed(), 0.0f);
    EXPECT_EQ(player->getRoomNumber(), -1);
    EXPECT_EQ(player->getSolidMode(), qv::SolidMode::Hard);
    EXPECT_EQ(player->getBox().getOrigin(), Vec2(-1.5f, -1.5f));

    const qv::Object* credits = scene->getCredits();
    EXPECT_EQ(credits->getSprite()->getLabel(), "credits");
    EXPECT_EQ(credits->getPosition(), Vec2(40.0f, 65.0f));
    EXPECT_EQ(credits->getSolidMode(), qv::SolidMode::Passable);
    EXPECT_EQ(credits->getLayer(), 0);
    EXPECT_EQ(credits->getRoomNumber(), -1);
    EXPECT_FLOAT_EQ(credits->getSpeed(), 0.0f);
    EXPECT_TRUE(credits->isCentered());
    EXPECT_EQ(scene->getPauseCount(), 0);
}

TEST_F(WinScreenTest, FigureWalksInStandsSixtyOneStepsAndWalksOffForGood) {
    loadSceneFixtures();
    auto* scene = new WinningScreen();
    qv::Object* figure = scene->getFigure();
    qv::Object* credits = scene->getCredits();
    int lastIndexChange = -1;
    int indexChanges = 0;

    // The way back from about 32 at 0.15 a frame passes 80 near frame 540. By frame 599 there have
    // been 380 such moves, which puts the figure near 89.
    for (int k = 0; k < 600; ++k) {
        const Vec2 before = figure->getPosition();
        const int indexBefore = figure->getSpriteIndex();
        frame();
        SCOPED_TRACE("frame " + std::to_string(k));
        const bool paused = k >= PAUSE_FIRST_FRAME && k <= PAUSE_LAST_FRAME;
        EXPECT_EQ(textShown(FORGIVENESS, FORGIVENESS_COLUMN, scene), paused);
        EXPECT_EQ(screen().find(TEXT_ROW, LAST_LINE), -1);
        // The count is 1 at frame 160 and 60 at frame 219. Frame 220 is the sixty-first step,
        // which resets it to 0.
        EXPECT_EQ(scene->getPauseCount(), paused && k < PAUSE_LAST_FRAME ? k - PAUSE_FIRST_FRAME + 1 : 0);
        const float moved = figure->getPosition().x - before.x;
        // While walking in, the sprite index is 0 up to frame 4, turns 1 at frame 5, where (5 + 1)
        // / 6 = 1, and returns to 0 at frame 11.
        if (k < PAUSE_FIRST_FRAME) {
            EXPECT_NEAR(moved, -0.3f, 1e-4);
            // Two frames of art, each shown for six draws.
            EXPECT_EQ(figure->getSpriteIndex(), ((k + 1) / 6) % 2);
        } else if (k < PAUSE_LAST_FRAME) {
            // An exact comparison is right here: a figure that stands still keeps the very same x,
            // with no rounding. Its animation delay of 0 holds the sprite index as well.
            EXPECT_EQ(moved, 0.0f);
            EXPECT_EQ(figure->getAnimationDelay(), 0);
            EXPECT_EQ(figure->getSpriteIndex(), indexBefore);
        } else {
            EXPECT_NEAR(moved, 0.15f, 1e-4);
            EXPECT_EQ(figure->getAnimationDelay(), 14);
            if (figure->getSpriteIndex() != indexBefore) {
                // The first change has no earlier one to measure from, so the 14-frame spacing is
                // checked from the second change on.
                if (lastIndexChange >= 0) {
                    EXPECT_EQ(k - lastIndexChange, 14);
                }
                lastIndexChange = k;
                ++indexChanges;
            }
        }
        // The credits wait below the window until the figure sets off back.
        if (k < PAUSE_LAST_FRAME) {
            EXPECT_EQ(credits->getPosition(), Vec2(40.0f, 65.0f));
        } else {
            // The credits make their first move within frame 220, hence the + 1: at frame 229 they
            // have moved ten times and stand at 64.
            EXPECT_NEAR(credits->getPosition().y, 65.0f - 0.1f * static_cast<float>(k - PAUSE_LAST_FRAME + 1), 1e-3);
            EXPECT_EQ(credits->getVelocity(), Vec2(0.0f, -0.1f));
        }
    }
    // Guards the spacing check above, which would pass unnoticed if the index hardly changed.
    EXPECT_GT(indexChanges, 10);
    // Out of the window and the world, with the one out-of-world event.
    EXPECT_GT(figure->getPosition().x, 80.0f);
    EXPECT_EQ(logCount("Called Out"), 1);
    // Leaving the world does not delete the figure; it stays active until the scene ends.
    EXPECT_TRUE(world().activeObjects().contains(figure));
}

TEST_F(WinScreenTest, LastLineOnceTheCreditsAreAboveMinus20ThenEverythingMakesWayForAStartScreen) {
    loadSceneFixtures();
    auto* scene = new WinningScreen();
    qv::Object* figure = scene->getFigure();
    qv::Object* player = scene->getPlayerFigure();
    qv::Object* credits = scene->getCredits();
    // Runs frames 0 to 220, so the credits have just been set rolling.
    frame(PAUSE_LAST_FRAME + 1);
    ASSERT_EQ(credits->getVelocity(), Vec2(0.0f, -0.1f));
    // Skip most of the roll.
    credits->setPosition(Vec2(40.0f, -19.85f));

    // From -19.85 the credits pass -19.95 and then -20.05, so both limits fall midway between two
    // positions and rounding cannot shift the frame. The line shows for k = 2 to 102, which is 101
    // frames.
    int lastLineFrames = 0;
    for (int k = 0; k < 200; ++k) {
        // Read before the frame, because the scene decides on the position it finds at its step,
        // before the world moves the credits.
        const float y = credits->getPosition().y;
        frame();
        SCOPED_TRACE("credits at " + std::to_string(y));
        EXPECT_EQ(screen().find(TEXT_ROW, LAST_LINE) == LAST_LINE_COLUMN, y < -20.0f);
        lastLineFrames += y < -20.0f ? 1 : 0;
        // Until the credits are below -30 the scene must be in place with no start screen. That
        // first happens at k = 102, where y is about -30.05, well inside the 200 frames allowed.
        if (y >= -30.0f) {
            ASSERT_TRUE(inWorld(scene));
            ASSERT_EQ(findActive<StartingScreen>(), nullptr);
            continue;
        }
        // The end: the start screen drawn in this same frame, the scene
        // deleted at its update.
        EXPECT_FALSE(inWorld(scene));
        // From here on the scene's objects are gone; their pointers may be compared but no longer
        // followed.
        EXPECT_FALSE(inWorld(figure));
        EXPECT_FALSE(inWorld(player));
        EXPECT_FALSE(inWorld(credits));
        ASSERT_EQ(world().activeObjects().getCount(), 1);
        auto* start = findActive<StartingScreen>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(world().inactiveObjects().getCount(), 0);
        EXPECT_EQ(world().getCurrentRoom(), 6);
        EXPECT_EQ(screen().charAt(0, 0), 'T');
        EXPECT_EQ(start->getIntroStep(), 0);
        EXPECT_FALSE(musicPlaying("endsong"));
        // From -20 to below -30 at 0.1 a frame, the last frame included.
        EXPECT_GE(lastLineFrames, 100);
        EXPECT_LE(lastLineFrames, 102);
        // The start screen was created during the frame before and has taken no intro step yet;
        // this frame gives it the first, after which bgmusic must be playing.
        frame();
        EXPECT_EQ(start->getIntroStep(), 1);
        EXPECT_TRUE(musicPlaying("bgmusic"));
        return;
    }
    FAIL() << "the scene did not end";
}

TEST_F(WinScreenTest, TextIsDrawnBeneathTheArtThatCrossesItsRow) {
    // A player eleven rows tall reaches from row 15 to 25 at column 20.
    loadSceneFixtures("screen-tall.txt");
    auto* scene = new WinningScreen();
    // Runs frames 0 to 160, ending on the first one that shows the text.
    frame(PAUSE_FIRST_FRAME + 1);
    ASSERT_EQ(scene->getPauseCount(), 1);
    // Column 20 would hold character 14 of the text, the n of "proven", but the art is drawn over
    // it. The e at column 19 and the space at column 21 must come through untouched.
    EXPECT_EQ(screen().charAt(20, TEXT_ROW), '|');
    EXPECT_EQ(screen().charAt(19, TEXT_ROW), FORGIVENESS[19 - FORGIVENESS_COLUMN]);
    EXPECT_EQ(screen().charAt(21, TEXT_ROW), FORGIVENESS[21 - FORGIVENESS_COLUMN]);
    EXPECT_TRUE(textShown(FORGIVENESS, FORGIVENESS_COLUMN, scene));
}

TEST_F(WinScreenTest, TakesNoInput) {
    loadSceneFixtures();
    auto* scene = new WinningScreen();
    // A step is the one event here that the scene reports as handled, with 1; the keys, the out
    // event and the collision give 0.
    EXPECT_EQ(scene->handleEvent(qv::EventStep(0)), 1);
    for (KeyCode key : {KeyCode::Q, KeyCode::Return, KeyCode::I}) {
        EXPECT_EQ(scene->handleEvent(qv::EventKeyboard(key, KeyboardAction::KeyPressed)), 0);
    }
    EXPECT_EQ(scene->handleEvent(qv::EventOut()), 0);
    EXPECT_EQ(scene->handleEvent(qv::EventCollision(scene, scene, Vec2())), 0);

    // Taken after the direct step event, so the final check covers just the two frames that
    // follow, 0.3 each.
    const float x = scene->getFigure()->getPosition().x;
    tap(KeyCode::Q);
    frame();
    tap(KeyCode::Return);
    frame();
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    EXPECT_EQ(findActive<StartingScreen>(), nullptr);
    EXPECT_EQ(world().getCurrentRoom(), 5);
    EXPECT_NEAR(scene->getFigure()->getPosition().x, x - 0.6f, 1e-4);
}

// The timetable hangs on positions and not on sprites, so with no art loaded the pause still
// begins at frame 160.
TEST_F(WinScreenTest, WithoutArtTheSceneRunsOnItsPositions) {
    auto* scene = new WinningScreen();
    EXPECT_EQ(scene->getFigure()->getSprite(), nullptr);
    EXPECT_FLOAT_EQ(scene->getFigure()->getBox().getWidth(), 1.0f);
    frame(PAUSE_FIRST_FRAME + 1);
    EXPECT_EQ(scene->getPauseCount(), 1);
    // With no art to cover the row, the whole line can be searched for without leaving cells out.
    EXPECT_EQ(screen().find(TEXT_ROW, FORGIVENESS), FORGIVENESS_COLUMN);
}

// The scene with the game's own art, from the first step to the new start
// screen. The art files must be there: a missing one fails the test.
class WinSceneWithRealArtTest : public WinScreenTest {
protected:
    // The paths are relative, so the test has to run from the directory that holds sprites/. A
    // failed ASSERT leaves this helper alone, which is why the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    void loadRealArt() {
        for (const auto& [file, label] : {std::pair<const char*, const char*>{"sprites/real_tolvak.txt", "win_tolvak"},
                                          {"sprites/person-spr.txt", "player"},
                                          {"sprites/credits.txt", "credits"}}) {
            ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: the real art has not landed yet";
            ASSERT_EQ(qv::ResourceManager::instance().loadSprite(file, label), 0) << file << " does not load";
        }
    }
};

TEST_F(WinSceneWithRealArtTest, FigureNeverTouchesThePlayerAndTheSceneEndsOnTime) {
    ASSERT_NO_FATAL_FAILURE(loadRealArt());
    auto* scene = new WinningScreen();
    qv::Object* figure = scene->getFigure();
    qv::Object* player = scene->getPlayerFigure();
    qv::Object* credits = scene->getCredits();
    // Centred near x 32, art 15 wide reaches left to about 24.5, which keeps it clear of the
    // player standing at 20.
    ASSERT_LE(figure->getSprite()->getWidth(), 15);

    int lastLineFirst = -1;
    for (int k = 0; k < 1400; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const Vec2 before = figure->getPosition();
        const float creditsY = credits->getPosition().y;
        // Where the world will move it this frame, if the step keeps its
        // velocity; a pause or a resume changes it before the move.
        const qv::ObjectArray inTheWay = world().collisionsAt(figure, before + figure->getVelocity());
        // Checked ahead of the frame, so that a clash is reported with the x where it would
        // happen, not just as a missed move further down.
        ASSERT_FALSE(inTheWay.contains(player)) << "the figure would run into the player at x " << before.x;
        frame();

        // This branch must return: once the scene has ended, the checks below would read objects
        // that are deleted.
        if (creditsY < -30.0f) {
            // From 65 to -30 is 950 moves of 0.1, so the first step to find the credits below -30
            // is frame 220 + 951 = 1171.
            EXPECT_EQ(k, 220 + 951);
            EXPECT_FALSE(inWorld(scene));
            ASSERT_EQ(world().activeObjects().getCount(), 1);
            EXPECT_NE(findActive<StartingScreen>(), nullptr);
            EXPECT_EQ(world().getCurrentRoom(), 6);
            EXPECT_EQ(screen().find(TEXT_ROW, LAST_LINE), LAST_LINE_COLUMN);
            // The figure and the credits each left the world once.
            EXPECT_EQ(logCount("Called Out"), 2);
            // In the same way 850 moves bring the credits to -20, and the line first shows one
            // frame later, at 1071.
            EXPECT_EQ(lastLineFirst, 220 + 851);
            return;
        }
        // Never blocked: every frame it moved by its velocity.
        ASSERT_EQ(figure->getPosition(), before + figure->getVelocity());
        const bool paused = k >= PAUSE_FIRST_FRAME && k <= PAUSE_LAST_FRAME;
        ASSERT_EQ(textShown(FORGIVENESS, FORGIVENESS_COLUMN, scene), paused);
        const bool lastLine = screen().find(TEXT_ROW, LAST_LINE) == LAST_LINE_COLUMN;
        // Checked in both directions: the line must show once the credits are below -20, and must
        // not show before.
        ASSERT_EQ(lastLine, creditsY < -20.0f);
        if (lastLine && lastLineFirst < 0) {
            lastLineFirst = k;
        }
    }
    FAIL() << "no start screen after 1400 frames";
}

}  // namespace
