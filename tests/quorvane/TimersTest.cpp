/*
 * Checks when timers fire, in what order, and what ends them. Most tests step the shared timer
 * object directly: an action made by note() records its name with the current step number, and the
 * whole list is compared at the end, so order and timing are checked at once. The last test lets
 * the game loop do the stepping and compares timer calls with step events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/Event.h>
#include <quorvane/GameManager.h>
#include <quorvane/Timers.h>
#include <quorvane/WorldManager.h>
#include "support/RecordingObject.h"
#include "support/ScriptedInput.h"

namespace {

class TimersTest : public ::testing::Test {
protected:
    // The timers outlive the fixture, and the recorded actions hold a pointer to it. One left
    // running would write into a destroyed object when a later test steps.
    void TearDown() override { timers.cancelAll(); }
    // Steps the timers count times, noting the step of each call in calls.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised before the timers run, so that actions called by the first step are noted as
            // step 1.
            ++step;
            timers.step();
        }
    }
    std::function<void()> note(const std::string& name) {
        // The name is copied into the action, but the step number is read through this when the
        // action runs, not when it is made.
        return [this, name] { calls.push_back(name + "@" + std::to_string(step)); };
    }

    qv::Timers& timers = qv::Timers::instance();
    int step = 0;
    std::vector<std::string> calls;
};

TEST_F(TimersTest, AfterCallsOnceAndEveryAgainAndAgain) {
    timers.after(3, note("once"));
    timers.every(2, note("every"));
    timers.after(0, note("soon"));  // 1 or less: the next step
    timers.every(-4, note("each"));
    EXPECT_EQ(timers.pending(), 4);
    steps(6);
    // Timers due in the same step are called in the order they were made: "every" before "each" at
    // step 2, "once" before "each" at step 3. A period of -4 acts as 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"soon@1", "each@1", "every@2", "each@2", "once@3", "each@3",
                                               "every@4", "each@4", "each@5", "every@6", "each@6"}));
    // The two one-time timers are gone after their call; the two repeating ones remain.
    EXPECT_EQ(timers.pending(), 2);
}

TEST_F(TimersTest, CancelledFromOutsideOrByItsOwnOrAnotherAction) {
    const int outside = timers.every(1, note("outside"));
    int self = 0;
    // self is captured by reference because the number is known only once every() has returned,
    // which is before the action first runs.
    self = timers.every(2, [&] {
        note("self")();
        EXPECT_TRUE(timers.cancel(self));
    });
    int later = 0;
    timers.after(1, [&] { EXPECT_TRUE(timers.cancel(later)); });  // due in the same step, after it
    later = timers.after(1, note("later"));
    steps(1);
    EXPECT_TRUE(timers.cancel(outside));
    // Cancelling a second time, or with an unknown number, does nothing and returns false.
    EXPECT_FALSE(timers.cancel(outside));
    EXPECT_FALSE(timers.cancel(12345));
    steps(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"outside@1", "self@2"}));
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(TimersTest, ATimerMadeByAnActionCountsFromTheNextStep) {
    // Both new timers are made during step 2 and run in step 3. A delay of 0 does not let a timer
    // join the step that is already running.
    timers.after(2, [this] {
        note("first")();
        timers.after(1, note("made"));
        timers.after(0, note("made-now"));
    });
    steps(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@2", "made@3", "made-now@3"}));
}

TEST_F(TimersTest, AnOwnersTimersGoWhenItIsQueuedForDeletion) {
    qv::WorldManager& world = qv::WorldManager::instance();
    auto* owner = new qvtest::RecordingObject;
    auto* other = new qvtest::RecordingObject;
    timers.every(1, note("owned"), owner);
    timers.after(3, note("owned-later"), owner);
    timers.every(1, note("other"), other);
    timers.every(2, note("free"));
    steps(1);
    // Queueing is enough to end both of the owner's timers: "owned" is not called at step 2, and
    // "owned-later", due at step 3, is never called.
    world.queueDelete(owner);
    steps(1);
    delete other;  // deleted without the queue (as at stop): its timers go too
    steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned@1", "other@1", "other@2", "free@2", "free@4"}));
    world.stop();
}

// In the engine: ticked after each step event, standing still while
// paused, gone at stop.
TEST(TimersInTheEngine, CountStepsNotFramesAndStopEndsThem) {
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_EQ(game.start(), 0);
    std::vector<int> firedAtStep;
    int stepEvents = 0;
    auto* counter = new qvtest::RecordingObject;
    // The counter goes on listening during the pause, so a step event sent then would be counted
    // and would spoil the expected numbers.
    counter->setRunsWhilePaused(true);
    counter->onEvent = [&](const qv::Event& event) { stepEvents += event.getType() == qv::STEP_EVENT ? 1 : 0; };
    // Notes how many step events had been heard at each call. If the timer ran before the event of
    // its step, the first entry would be 2 and not 3.
    qv::Timers::instance().every(3, [&] { firedAtStep.push_back(stepEvents); });
    qvtest::ScriptedInput input;
    for (int frame = 0; frame < 4; ++frame) game.runFrame(input);
    game.setPaused(true);
    // These ten frames add neither step events nor timer progress, leaving 4 + 5 = 9 steps in all.
    for (int frame = 0; frame < 10; ++frame) game.runFrame(input);
    game.setPaused(false);
    for (int frame = 0; frame < 5; ++frame) game.runFrame(input);
    // The third, sixth and ninth step events, each heard before its timer.
    EXPECT_EQ(firedAtStep, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(game.getStepCount(), 9);
    game.stop();
    EXPECT_EQ(qv::Timers::instance().pending(), 0);
}

}  // namespace
