/*
 * Computes length and rescales in place: (3, 4) measures 5 and normalizes to (0.6, 0.8).
 */
#include <quorvane/Vec2.h>

#include <cmath>

namespace qv {

float Vec2::length() const {
    const float squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

void Vec2::normalize() {
    const float len = length();
    // Avoids dividing by zero.
    if (len > 0.0f) {
        x /= len;
        y /= len;
    }
}

void Vec2::scale(float factor) {
    x *= factor;
    y *= factor;
}

}  // namespace qv
