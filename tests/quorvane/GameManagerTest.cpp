/*
 * Drives the GameManager's loop and its start and stop. The loop tests swap in a clock that moves
 * only on request and let objects in the world do each frame's work from their step events, so
 * sleep lengths can be checked exactly. The start tests run the real start, some in folders with a
 * missing or broken font or an unusable log. All share the engine's singletons, so each fixture
 * stops and restores them in TearDown.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/StopSignals.h>
#include <quorvane/WorldManager.h>
#include <quorvane/Clock.h>
#include "support/RecordingObject.h"
#include "support/ScriptedInput.h"

namespace {

// Time moves only when the test says: by each frame's work, and by each
// sleep plus a chosen oversleep.
class FakeClock : public qv::platform::Clock {
public:
    long long nowMs() override { return now; }
    // Records what was asked for, not what passed: with oversleep 2, a request for 23 moves the
    // time by 25.
    void sleepMs(int milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds + oversleep;
    }
    long long now = 1000;
    int oversleep = 0;
    std::vector<int> sleeps;
};

// Runs the loop without calling start(), so no window is needed; game over has to be cleared first
// or run() would return at once.
class GameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        game.setClock(&clock);
        game.setGameOver(false);
    }
    void TearDown() override {
        // The clock is a member of the fixture and dies with it, while the GameManager lives on,
        // so the pointer must be dropped here.
        game.setClock(nullptr);
        game.setGameOver(true);
        qv::WorldManager::instance().stop();
    }

    // Each frame's step takes work[i] ms; the loop ends after the last.
    qvtest::RecordingObject* frames(std::vector<int> work) {
        // The lambda keeps its own copy of work, since the parameter is gone by the time the loop
        // runs.
        auto* worker = new qvtest::RecordingObject;
        worker->onEvent = [this, work](const qv::Event& event) {
            if (event.getType() != qv::STEP_EVENT) {
                return;
            }
            const int step = static_cast<const qv::EventStep&>(event).getStepCount();
            steps.push_back(step);
            clock.now += work[step];
            // Ending on the last entry also keeps work[step] in range: with three entries, step 2
            // sets game over and no step 3 comes.
            if (step + 1 == static_cast<int>(work.size())) {
                game.setGameOver(true);
            }
        };
        return worker;
    }

    qv::GameManager& game = qv::GameManager::instance();
    FakeClock clock;
    std::vector<int> steps;
};

TEST_F(GameLoop, OversleepShortensTheNextSleep) {
    clock.oversleep = 2;  // 23 ms asked, 25 ms slept
    frames({10, 10, 10});
    game.run();
    // A frame lasts 33 ms. The first sleep is 33 - 10 = 23 and runs 2 over; the next is 33 - 10 -
    // 2 = 21, again 2 over, so the third is 21 too.
    EXPECT_EQ(clock.sleeps, (std::vector<int>{23, 21, 21}));
}

TEST_F(GameLoop, AnOverrunSkipsTheSleepAndShortensTheNextOne) {
    frames({50, 10});
    game.run();
    // 50 ms of work: no sleep, 17 ms carried; then 33 - 10 - 17.
    EXPECT_EQ(clock.sleeps, (std::vector<int>{6}));
}

TEST_F(GameLoop, StepEventsCountFromZero) {
    frames({0, 0, 0, 0});
    game.run();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(game.getStepCount(), 4);
    EXPECT_EQ(clock.sleeps, (std::vector<int>{33, 33, 33, 33}));
}

TEST_F(GameLoop, RunWithGameOverSetReturnsAtOnce) {
    frames({0});
    game.setGameOver(true);
    game.run();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(game.getStepCount(), 0);
}

TEST_F(GameLoop, AGameOverRequestEndsTheLoopAfterThatFrame) {
    auto* quitter = new qvtest::RecordingObject;
    int seen = 0;
    quitter->onEvent = [&](const qv::Event& event) {
        // The type is tested first, so seen counts step events only.
        if (event.getType() == qv::STEP_EVENT && ++seen == 2) {
            game.setGameOver(true);
        }
    };
    game.run();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(clock.sleeps.size(), 2u);  // the frame that asked still sleeps
}

// kill, Ctrl+C and a logout end the game as closing its window does.
TEST_F(GameLoop, ASignalToEndEndsTheLoopAfterItsFrameAndASecondOneIsNotCaught) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Clears the signal caught in the round before, so that caught() below can only report
        // this one.
        qv::StopSignals::forget();
        qv::StopSignals::install();
        clock.sleeps.clear();
        game.setGameOver(false);
        auto* killed = new qvtest::RecordingObject;
        int seen = 0;
        killed->onEvent = [&](const qv::Event& event) {
            if (event.getType() == qv::STEP_EVENT && ++seen == 3) {
                // raise() returns after the handler has run, so the step carries on and its frame
                // still sleeps.
                std::raise(signal);
            }
        };
        game.run();
        EXPECT_EQ(seen, 3);
        EXPECT_EQ(clock.sleeps.size(), 3u);  // the frame it came in ends as any
        EXPECT_EQ(qv::StopSignals::caught(), signal);
        // Caught once: the next one would end the program the usual way.
        struct sigaction now {};
        // With a null new action, sigaction only reads the current handler and changes nothing.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        // The object refers to this round's seen and would raise its signal again, so it must be
        // gone before the next round.
        qv::WorldManager::instance().stop();
    }
    qv::StopSignals::forget();
    EXPECT_EQ(qv::StopSignals::caught(), 0);

    // nohup's SIGHUP stays ignored.
    std::signal(SIGHUP, SIG_IGN);
    // Installing must leave an ignored signal ignored; otherwise the raise below would be caught.
    qv::StopSignals::install();
    std::raise(SIGHUP);
    EXPECT_EQ(qv::StopSignals::caught(), 0);
    std::signal(SIGHUP, SIG_DFL);
}

TEST(GameManagerStart, SizesTheWorldToTheGridAndStopsEverything) {
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_EQ(game.start(), 0);
    EXPECT_FALSE(game.getGameOver());
    const qv::Box boundary = qv::WorldManager::instance().getBoundary();
    const qv::Box view = qv::WorldManager::instance().getView();
    EXPECT_EQ(boundary.getWidth(), 80.0f);
    EXPECT_EQ(boundary.getHeight(), 30.0f);
    EXPECT_EQ(view.getWidth(), 80.0f);
    EXPECT_EQ(view.getHeight(), 30.0f);
    EXPECT_EQ(view.getOrigin(), qv::Vec2(0, 0));

    bool destroyed = false;
    (new qvtest::RecordingObject)->destroyed = &destroyed;
    game.stop();
    EXPECT_TRUE(game.getGameOver());
    EXPECT_FALSE(game.isStarted());
    EXPECT_FALSE(qv::WorldManager::instance().isStarted());
    EXPECT_TRUE(destroyed);
}

namespace fs = std::filesystem;

// Runs a test in a folder of its own, made from what the test puts there.
class GameManagerFolder : public ::testing::Test {
protected:
    void enter(const std::string& name) {
        folder = home / name;
        fs::create_directory(folder);
        // The font and the log are named without a folder, so the working directory decides which
        // ones the engine finds.
        fs::current_path(folder);
    }
    void TearDown() override {
        // Stops the engine while still in the test's folder, then goes back.
        qv::GameManager::instance().stop();
        fs::current_path(home);
    }
    // A log that cannot be opened reads as an empty string, so a search in it simply fails.
    static std::string readLog() {
        std::ifstream file(qv::LOG_FILE_NAME);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Taken when the fixture is built, before enter() changes the working directory.
    const fs::path home = fs::current_path();
    fs::path folder;
};

TEST_F(GameManagerFolder, StartFailsWithoutTheFontAndTheLoopRunsNoFrame) {
    enter("no-font");
    qv::GameManager& game = qv::GameManager::instance();
    EXPECT_EQ(game.start(), -1);
    EXPECT_FALSE(game.isStarted());
    EXPECT_TRUE(game.getGameOver());

    bool stepped = false;
    (new qvtest::RecordingObject)->onEvent = [&](const qv::Event&) { stepped = true; };
    // The failed start left game over set, so the loop ends before its first step.
    game.run();
    EXPECT_FALSE(stepped);
    EXPECT_EQ(game.getStepCount(), 0);
    game.stop();
    EXPECT_EQ(qv::GraphicsManager::instance().getWindow(), nullptr);
    EXPECT_NE(readLog().find("unable to load the font qv-font.ttf"), std::string::npos) << readLog();
}

// Without a display SFML would abort the process: the start refuses first,
// says why in the log and on stderr, and nothing opens. Run in a process of
// its own, since a display once found stays open.
TEST(GameManagerStartDeathTest, WithoutADisplayItFailsAndSaysWhy) {
    // The threadsafe style runs the test program anew for the child, so it does not inherit a
    // display opened by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            qv::LogManager::instance().setFlushEachLine(true);
            const int result = qv::GameManager::instance().start();
            std::ifstream file(qv::LOG_FILE_NAME);
            std::stringstream log;
            log << file.rdbuf();
            const bool said = log.str().find("cannot start: no display") != std::string::npos;
            const bool opened = qv::GraphicsManager::instance().getWindow() != nullptr;
            std::exit(result == -1 && said && !opened ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Quorvane: cannot start: no display to open the window on \\(is DISPLAY set\\?\\)");
}

TEST_F(GameManagerFolder, AFontThatIsNoFontFailsBeforeAWindowOpens) {
    enter("not-a-font");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // start() reads it.
    std::ofstream(qv::FONT_FILE_NAME) << "not a font\n";
    // Each line goes to the file at once, so readLog() finds the reason while the log may still be
    // open.
    qv::LogManager::instance().setFlushEachLine(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qv::GameManager::instance().start(), -1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(qv::GraphicsManager::instance().getWindow(), nullptr);
    const std::string why = "Quorvane: cannot start: unable to load the font qv-font.ttf from the folder " +
                            folder.string();
    EXPECT_NE(said.find(why + "\n"), std::string::npos) << said;
    EXPECT_NE(readLog().find(why), std::string::npos) << readLog();
}

TEST_F(GameManagerFolder, StartSucceedsWithoutALogAndFramesRunOn) {
    enter("log-is-a-folder");
    fs::create_symlink(fs::path(QV_SOURCE_DIR) / qv::FONT_FILE_NAME, qv::FONT_FILE_NAME);
    // A folder under the log's name makes opening the log fail, while the linked font lets the
    // rest of the start succeed.
    fs::create_directory(qv::LOG_FILE_NAME);
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_EQ(game.start(), 0);
    EXPECT_TRUE(game.isStarted());
    EXPECT_FALSE(qv::LogManager::instance().isStarted());
    EXPECT_NE(qv::LogManager::instance().failureReason(), "");

    // Every frame writes to the log that is not there.
    qv::LogManager::instance().setFlushEachLine(true);
    int steps = 0;
    (new qvtest::RecordingObject)->onEvent = [&](const qv::Event& event) {
        if (event.getType() == qv::STEP_EVENT) {
            ++steps;
            EXPECT_LT(qv::LogManager::instance().write("step %d", steps), 0);
        }
    };
    qvtest::ScriptedInput input;
    // Frames are run one by one with an input that has no events queued; each must bring exactly
    // one step event.
    for (int i = 0; i < 30; ++i) {
        game.runFrame(input);
    }
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(game.getStepCount(), 30);
    game.stop();
    // For a folder, is_empty means no entries: the failed writes left nothing behind in it.
    EXPECT_TRUE(fs::is_empty(qv::LOG_FILE_NAME));
}

}  // namespace
