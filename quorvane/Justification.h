#ifndef QV_JUSTIFICATION_H
#define QV_JUSTIFICATION_H

namespace qv {

/// Where a drawn string sits against its position.
enum class Justification : int {
    Left = 0,
    Center = 1,
    Right = 2,
};

}  // namespace qv

#endif
