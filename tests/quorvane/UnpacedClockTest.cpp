#include <gtest/gtest.h>

#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/WorldManager.h>
#include <quorvane/UnpacedClock.h>
#include "support/RecordingObject.h"

namespace {

// The loop on an unpaced clock, as a replay runs it: every frame asks for its
// whole period and sees the clock move by exactly that, so no correction
// builds up, however many frames run.
TEST(UnpacedClock, EachFrameSeesOneWholePeriodAndNothingCarries) {
    qv::platform::UnpacedClock clock;
    qv::GameManager& game = qv::GameManager::instance();
    game.setClock(&clock);
    game.setGameOver(false);
    std::vector<long long> seen;
    auto* watcher = new qvtest::RecordingObject;
    watcher->onEvent = [&](const qv::Event& event) {
        if (event.getType() != qv::STEP_EVENT) {
            return;
        }
        seen.push_back(clock.nowMs());
        if (seen.size() == 300) {
            game.setGameOver(true);
        }
    };
    game.run();
    game.setClock(nullptr);
    qv::WorldManager::instance().stop();

    ASSERT_EQ(seen.size(), 300u);
    for (std::size_t frame = 0; frame < seen.size(); ++frame) {
        EXPECT_EQ(seen[frame], static_cast<long long>(frame) * game.getFrameTime()) << "frame " << frame;
    }
    EXPECT_EQ(clock.nowMs(), 300LL * game.getFrameTime());
}

}  // namespace
