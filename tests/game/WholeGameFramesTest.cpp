/*
 * Plays one scripted game from title to title, records its input, then feeds that recording into
 * the engine twice, each time after a stop and a start, and compares the two runs. One replay uses
 * a repaint interval of 0 ms, the other 500 ms, and a Run collects what each showed, painted and
 * logged. The comparison rests on both replays being repeatable, so the seed, the scripted input
 * and the resources are set up alike before the first frame. Results are matched by position:
 * entry n of one Run belongs to the same frame as entry n of the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/WorldManager.h>
#include "game/Program.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "support/Autopilot.h"
#include "support/PrivateDisplay.h"
#include "support/ShownPicture.h"

namespace {

using namespace std::chrono_literals;

// Every this many frames the window is read back from the X server.
constexpr int SAMPLE_EVERY = 15;

// The autopilot's whole game, from the title through the win and the credits
// back to the title, replayed twice: painting every frame as the engine once
// did, and leaving a frame equal to the last on the window. On an X server of
// its own, so that no other test's window lies over the one read back.
class WholeGameFrames : public qvtest::Autopilot {
protected:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so whatever
    // the base opens in SetUp finds this display in place.
    qvtest::PrivateDisplay display;

    void SetUp() override {
        std::srand(1);
        Autopilot::SetUp();
    }

    void TearDown() override {
        // replayInto changes this interval on a singleton, which outlives the fixture, so it is
        // put back for the tests that follow. The static openers below are cleared for the same
        // reason.
        qv::GraphicsManager::instance().setRepaintInterval(500ms);
        ScreenFlow::setStartScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        ScreenFlow::setWinningScreenOpener(nullptr);
        Autopilot::TearDown();
    }

    static bool onTitle() {
        const qv::ObjectArray& active = qv::WorldManager::instance().activeObjects();
        for (int i = 0; i < active.getCount(); ++i) {
            if (dynamic_cast<StartingScreen*>(active[i]) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // As the program starts, from a fresh engine.
    void startProgram() {
        // Seeded again at each start: whatever std::rand calls came before, the recorded game and
        // both replays draw the same sequence from here on.
        std::srand(1);
        connectScreens();
        populateWorld();
    }

    struct Run {
        std::vector<std::uint64_t> shown;  // digests of the sampled pictures
        std::vector<std::uint64_t> cells;  // of every frame's cells read back
        std::vector<std::string> log;
        std::uint64_t painted = 0;
        std::uint64_t paintedPixels = 0;
        long wrongSamples = 0;  // the window not showing the frame's picture
    };

    // Folds the character, color and drawn flag of each cell into one number, row by row. A part
    // is xored in before a multiplication that wraps at 64 bits, so the order counts and not just
    // the set of values. The drawn flag keeps a drawn blank apart from a cell left undrawn.
    static std::uint64_t cellsDigest(const qv::CellGrid& grid) {
        std::uint64_t digest = 1469598103934665603ull;
        for (int row = 0; row < qv::CellGrid::ROWS; ++row) {
            for (int column = 0; column < qv::CellGrid::COLUMNS; ++column) {
                const qv::CellGrid::Cell cell = grid.at(column, row);
                // The character goes through unsigned char so that a negative char is not
                // sign-extended into the upper bits.
                for (const std::uint64_t part : {static_cast<std::uint64_t>(static_cast<unsigned char>(cell.ch)),
                                                 static_cast<std::uint64_t>(static_cast<int>(cell.color) + 1),
                                                 static_cast<std::uint64_t>(cell.drawn)}) {
                    digest = (digest ^ part) * 1099511628211ull;
                }
            }
        }
        return (digest ^ static_cast<std::uint64_t>(grid.outsideCount())) * 1099511628211ull;
    }

    // The recorded game into a fresh engine, the window read back at every
    // sampled frame and checked against that frame's own picture.
    void replayInto(Run& run, std::chrono::milliseconds repaintInterval,
                    const std::vector<std::vector<Input>>& frames) {
        qv::GameManager& game = qv::GameManager::instance();
        qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
        // Stopping first drops the engine state of the game played before. If the start fails, the
        // replay ends here with run still empty.
        game.stop();
        ASSERT_EQ(game.start(), 0);
        qv::LogManager::instance().setFlushEachLine(true);
        loadResources();
        // A new input object, so that a key still held when the last game ended is not held in
        // this one.
        input = qvtest::ScriptedInput();
        graphics.setRepaintInterval(repaintInterval);
        startProgram();
        sf::Image drawn;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (const Input& given : frames[i]) {
                switch (given.kind) {
                    case Input::Press: press(given.key); break;
                    case Input::Release: release(given.key); break;
                    case Input::Tap: tap(given.key); break;
                }
            }
            // True at frames 0, 15, 30 and so on, so entry n of run.shown is frame n * 15.
            const bool sampled = i % SAMPLE_EVERY == 0;
            if (sampled) {
                // Asked for before frame() so that this frame's picture is the one that lands in
                // drawn. The callback keeps a reference, and drawn is declared outside the loop to
                // outlive it.
                graphics.requestCapture([&drawn](const sf::Image& picture) { drawn = picture; });
            }
            frame();
            run.cells.push_back(cellsDigest(graphics.shownCells()));
            if (sampled) {
                const sf::Image shown = qvtest::shownPicture(*graphics.getWindow());
                ASSERT_EQ(shown.getSize(), sf::Vector2u(1024, 768)) << "the window is not wholly on the screen";
                const long differing = qvtest::differingPixels(shown, drawn);
                // The increment is reached just for a sample that differs. Seven bad samples leave
                // wrongSamples at 7 but print five messages.
                if (differing != 0 && ++run.wrongSamples <= 5) {
                    ADD_FAILURE() << "frame " << i << ": the window shows " << differing
                                  << " pixels other than the frame's picture";
                }
                run.shown.push_back(qvtest::pictureDigest(shown));
            }
        }
        run.painted = graphics.paintedFrames();
        run.paintedPixels = graphics.paintedPixels();
        run.log = logMessages();
    }
};

TEST_F(WholeGameFrames, LeavingUnchangedFramesOnTheWindowShowsWhatPaintingEveryFrameShows) {
    planRoute();
    startProgram();
    advance(5);
    tapKey(qv::KeyCode::Return);
    advance();
    tapKey(qv::KeyCode::Return);
    advance();
    std::string why;
    ASSERT_TRUE(playToWin(30000, why)) << why;
    // The credits run for many frames after the win; the bound of 3000 turns a roll that does not
    // end into a failure instead of a hang.
    for (int frames = 0; !onTitle() && frames < 3000; ++frames) {
        advance();
    }
    ASSERT_TRUE(onTitle()) << "the credits never ended";
    advance(60);
    // A copy, because the replays go through press, release, tap and frame as well, and walking
    // recording itself would depend on those leaving it alone.
    const std::vector<std::vector<Input>> game = recording;

    Run everyFrame;
    replayInto(everyFrame, 0ms, game);
    Run leftOn;
    replayInto(leftOn, 500ms, game);
    // The pixels of one full window for each frame, so a run that paints the whole window at every
    // frame prints 1.
    const double picture = 1024.0 * 768.0 * static_cast<double>(game.size());
    std::cout << game.size() << " frames; painted " << everyFrame.painted << " and " << leftOn.painted << "; "
              << "pictures' worth of pixels painted " << static_cast<double>(everyFrame.paintedPixels) / picture
              << " and " << static_cast<double>(leftOn.paintedPixels) / picture << "; " << everyFrame.shown.size()
              << " pictures read back from each\n";

    EXPECT_EQ(everyFrame.wrongSamples, 0);
    EXPECT_EQ(leftOn.wrongSamples, 0);
    EXPECT_EQ(everyFrame.painted, game.size());
    EXPECT_LT(leftOn.painted, everyFrame.painted) << "no frame was left on the window";
    if (qv::GraphicsManager::instance().paintsChangesOnly()) {
        // Most changes are a few cells: painted in part, most pixels are not.
        EXPECT_LT(leftOn.paintedPixels, everyFrame.paintedPixels / 2);
    }
    // Asserted before the loop, which indexes both vectors with one counter.
    ASSERT_EQ(leftOn.shown.size(), everyFrame.shown.size());
    for (std::size_t i = 0; i < everyFrame.shown.size(); ++i) {
        ASSERT_EQ(leftOn.shown[i], everyFrame.shown[i]) << "the pictures differ at frame " << i * SAMPLE_EVERY;
    }
    ASSERT_EQ(leftOn.cells.size(), everyFrame.cells.size());
    for (std::size_t i = 0; i < everyFrame.cells.size(); ++i) {
        ASSERT_EQ(leftOn.cells[i], everyFrame.cells[i]) << "the cells read back differ at frame " << i;
    }
    EXPECT_EQ(leftOn.log, everyFrame.log);
    // Counts the messages that are exactly "3". With the logs equal, the count holds for both
    // replays.
    EXPECT_GE(std::count(leftOn.log.begin(), leftOn.log.end(), "3"), 8) << "one unlock per door: the game was won";
}

}  // namespace
