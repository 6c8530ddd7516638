/*
 * Runs four frames through GraphicsManager with FrameTrace open, then reads the trace file back
 * and checks its three columns: start time, painted flag and painted share of the picture. The
 * trace has to be finished before the file is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <quorvane/FrameTrace.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/WorldManager.h>

namespace {

using namespace std::chrono_literals;

// Wall-clock microseconds since the epoch, the scale on which the trace's start times are compared
// below.
long long nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(FrameTrace, OneLinePerFrameWithItsStartWhetherItWasPaintedAndHowMuch) {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    qv::WorldManager::instance().setView(qv::Box(qv::Vec2(0, 0), 80, 30));
    ASSERT_EQ(graphics.start(), 0);
    ASSERT_NE(graphics.getWindow(), nullptr) << "tests need a display (run under xvfb-run)";
    // With an hour between forced repaints, the second 'A' cannot be painted merely because time
    // passed.
    graphics.setRepaintInterval(std::chrono::hours(1));
    const bool inPart = graphics.paintsChangesOnly();
    qv::FrameTrace& trace = qv::FrameTrace::instance();
    trace.open("frames.trace");
    ASSERT_TRUE(trace.isOpen());

    const long long before = nowUs();
    // Painted, left on the window, painted, and one that ends unshown.
    for (const char ch : {'A', 'A', 'B'}) {
        trace.frameStarts();
        graphics.drawChar(ch, qv::Color::White, qv::Vec2(3, 3));
        graphics.presentFrame();
    }
    // Started but never presented, so finish() has to write this frame's line, with flag 0 and
    // area 0.
    trace.frameStarts();
    trace.finish();
    EXPECT_FALSE(trace.isOpen());
    trace.frameStarts();  // not traced any more
    const long long after = nowUs();
    graphics.setRepaintInterval(500ms);
    graphics.stop();

    std::ifstream file("frames.trace");
    std::vector<long long> starts;
    std::string painted;
    std::vector<double> areas;
    long long start = 0;
    int flag = 0;
    double area = 0;
    while (file >> start >> flag >> area) {
        starts.push_back(start);
        painted += std::to_string(flag);
        areas.push_back(area);
    }
    // A is new (1), A again is equal (0), B differs (1), and the unshown frame gives 0.
    EXPECT_EQ(painted, "1010");
    ASSERT_EQ(areas.size(), 4u);
    // The first frame is painted whole; the change of one glyph, in part
    // where the driver allows, its tile of the picture.
    EXPECT_EQ(areas[0], 1.0);
    EXPECT_EQ(areas[1], 0.0);
    if (inPart) {
        EXPECT_GT(areas[2], 0.0);
        EXPECT_LT(areas[2], 0.02);
    } else {
        EXPECT_EQ(areas[2], 1.0);
    }
    EXPECT_EQ(areas[3], 0.0);
    // Four and not five: the frameStarts() after finish() adds no line.
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_GE(starts.front(), before);
    EXPECT_LE(starts.back(), after);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i], starts[i - 1]) << "frame " << i;
    }
}

}  // namespace
