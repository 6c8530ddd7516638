/*
 * Tests boxes for overlap one axis at a time, and shifts positions between world and view by the
 * view origin the world manager holds at the time of the call.
 */
#include <quorvane/Geometry.h>

#include <quorvane/WorldManager.h>

namespace qv {

namespace {

// With both extents 1, a at 1 meets b at 0, since 1 <= 0 + 1, but a at 0 misses b at 1, since 1 +
// 1 > 0 + 1.
bool overlapsAlong(float a, float aExtent, float b, float bExtent) {
    return (b <= a && a <= b + bExtent) || (a <= b && b + 1.0f <= a + aExtent);
}

}  // namespace

bool boxesOverlap(const Box& a, const Box& b) {
    const Vec2 ao = a.getOrigin();
    const Vec2 bo = b.getOrigin();
    return overlapsAlong(ao.x, a.getWidth(), bo.x, b.getWidth()) &&
           overlapsAlong(ao.y, a.getHeight(), bo.y, b.getHeight());
}

Vec2 toViewCoords(Vec2 worldPosition) {
    return worldPosition - WorldManager::instance().getView().getOrigin();
}

Vec2 toWorldCoords(Vec2 viewPosition) {
    return viewPosition + WorldManager::instance().getView().getOrigin();
}

std::string intToString(int number) { return std::to_string(number); }

}  // namespace qv
