#ifndef QV_BOX_H
#define QV_BOX_H

#include <quorvane/Vec2.h>

namespace qv {

/// A rectangle in cells: top-left origin and extents.
class Box {
public:
    Box() = default;
    /// A box of that size with its top-left corner at origin.
    Box(Vec2 origin, float width, float height);

    /// The top-left corner and the extents, in cells.
    ///@{
    Vec2 getOrigin() const { return origin; }
    void setOrigin(Vec2 value) { origin = value; }
    float getWidth() const { return width; }
    void setWidth(float value) { width = value; }
    float getHeight() const { return height; }
    void setHeight(float value) { height = value; }
    ///@}

private:
    Vec2 origin;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace qv

#endif
