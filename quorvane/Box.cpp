/*
 * Builds a rectangle from corner and extents, storing them unchecked, negatives included.
 */
#include <quorvane/Box.h>

namespace qv {

Box::Box(Vec2 origin, float width, float height) : origin(origin), width(width), height(height) {}

}  // namespace qv
