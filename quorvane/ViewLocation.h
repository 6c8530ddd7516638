#ifndef QV_VIEW_LOCATION_H
#define QV_VIEW_LOCATION_H

namespace qv {

/// The nine screen places a view object can stand at.
enum class ViewLocation : int {
    TopLeft = 0,
    TopMiddle,
    TopRight,
    MiddleLeft,
    Middle,
    MiddleRight,
    BottomLeft,
    BottomMiddle,
    BottomRight,
};

}  // namespace qv

#endif
