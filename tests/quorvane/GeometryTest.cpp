/*
 * Checks the engine's box overlap, vector arithmetic, number formatting and view conversions
 * against small worked values. Most tests are pure calculations, but the view test changes the
 * shared WorldManager and has to put its view back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <quorvane/Geometry.h>
#include <quorvane/WorldManager.h>

namespace {

using qv::Box;
using qv::Vec2;

Box box(float x, float y, float w, float h) { return Box(Vec2(x, y), w, h); }

struct OverlapCase {
    const char* name;
    Box a;
    Box b;
    bool overlap;
};

// The order of the arguments matters. With b starting at 5, a box from 4 with width 1 ends at 5
// and does not overlap, and one from 4.5 ends at 5.5 and still does not; width 2 from 4 reaches 6
// and does.
TEST(Geometry, BoxesOverlapIsOneSided) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const OverlapCase cases[] = {
        {"a touches b from the right", box(5, 0, 1, 1), box(4, 0, 1, 1), true},
        {"a touches b from the left", box(4, 0, 1, 1), box(5, 0, 1, 1), false},
        {"a reaches one cell past b's left edge", box(4, 0, 2, 1), box(5, 0, 1, 1), true},
        {"a reaches half a cell past", box(4.5f, 0, 1, 1), box(5, 0, 1, 1), false},
        {"same box", box(0, 0, 1, 1), box(0, 0, 1, 1), true},
        {"apart along y", box(0, 0, 1, 1), box(0, 3, 1, 1), false},
        {"a touches b from below", box(0, 5, 1, 1), box(0, 4, 1, 1), true},
        {"a touches b from above", box(0, 4, 1, 1), box(0, 5, 1, 1), false},
        {"a inside a large b", box(10, 10, 1, 1), box(0, 0, 80, 30), true},
        {"NaN never overlaps", box(nan, 0, 1, 1), box(0, 0, 80, 30), false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qv::boxesOverlap(c.a, c.b), c.overlap);
    }
}

TEST(Geometry, LengthAndNormalize) {
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);

    // A vector of length zero has no direction; it must stay (0, 0) rather than become NaN from a
    // division by zero.
    Vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec2(0, 0));

    Vec2 down(0, -2);
    down.normalize();
    EXPECT_EQ(down, Vec2(0, -1));

    Vec2 slant(-1.5f, -1.0f);
    slant.normalize();
    // The length before is the root of 3.25, which a float cannot hold exactly, hence a tolerance
    // here.
    EXPECT_NEAR(slant.length(), 1.0f, 1e-6f);
}

TEST(Geometry, VectorArithmetic) {
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 5), Vec2(4, 7));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, 5), Vec2(-2, -3));
    EXPECT_EQ(Vec2(1, -2) * 0.5f, Vec2(0.5f, -1));
}

TEST(Geometry, IntToString) {
    EXPECT_EQ(qv::intToString(0), "0");
    EXPECT_EQ(qv::intToString(-12), "-12");
    EXPECT_EQ(qv::intToString(100), "100");
    // The smallest int has no positive counterpart, so formatting by negating first would
    // overflow.
    EXPECT_EQ(qv::intToString(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(Geometry, ViewCoordinatesFollowTheViewOrigin) {
    qv::WorldManager& world = qv::WorldManager::instance();
    // The world manager is a singleton, so a view left at (10, 5) would shift later tests in the
    // same process. The checks are EXPECTs, which let the restore run even when they fail.
    const Box saved = world.getView();
    world.setView(box(10, 5, 80, 30));
    EXPECT_EQ(qv::toViewCoords(Vec2(12, 7)), Vec2(2, 2));
    EXPECT_EQ(qv::toWorldCoords(Vec2(2, 2)), Vec2(12, 7));
    world.setView(saved);
}

}  // namespace
