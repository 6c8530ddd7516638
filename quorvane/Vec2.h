#ifndef QV_VEC2_H
#define QV_VEC2_H

namespace qv {

/// A position, direction or extent in character cells; y grows downward.
class Vec2 {
public:
    /// The coordinates, in cells.
    ///@{
    float x = 0.0f;
    float y = 0.0f;
    ///@}

    Vec2() = default;
    /// The point (x, y).
    Vec2(float x, float y) : x(x), y(y) {}

    /// Read and set the coordinates.
    ///@{
    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    void setXY(float newX, float newY) { x = newX; y = newY; }
    ///@}

    /// Sum formed in float, square root taken in double.
    float length() const;
    /// Unit vector in the same direction; the zero vector stays zero.
    void normalize();
    /// Multiplies both coordinates.
    void scale(float factor);

    /// Sum, difference, scaling and exact comparison.
    ///@{
    Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vec2& other) const { return !(*this == other); }
    ///@}
};

}  // namespace qv

#endif
