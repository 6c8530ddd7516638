#ifndef QV_GEOMETRY_H
#define QV_GEOMETRY_H

#include <string>

#include <quorvane/Box.h>
#include <quorvane/Vec2.h>

namespace qv {

/// Not symmetric: a's left edge may touch b's right edge, but b must reach
/// one full cell into a. Callers pass the moving or drawn box as a.
bool boxesOverlap(const Box& a, const Box& b);

/// World position minus the view origin, and back.
///@{
Vec2 toViewCoords(Vec2 worldPosition);
Vec2 toWorldCoords(Vec2 viewPosition);
///@}

/// The number as decimal text, for captions.
std::string intToString(int number);

}  // namespace qv

#endif
