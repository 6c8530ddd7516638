#ifndef QV_SOLID_MODE_H
#define QV_SOLID_MODE_H

namespace qv {

/// Hard and Soft objects collide; only Hard against Hard blocks.
enum class SolidMode : int {
    Hard = 0,
    Soft = 1,
    Passable = 2,
};

}  // namespace qv

#endif
