#ifndef QV_COLOR_H
#define QV_COLOR_H

namespace qv {

/// Drawing colours; 8 to 11 are the translucent whites of the screens' fades.
/// Sprite files can name only 0 to 7.
enum class Color : int {
    Black = 0,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
    WhiteAlpha55,
    WhiteAlpha105,
    WhiteAlpha155,
    WhiteAlpha175,
};

}  // namespace qv

#endif
