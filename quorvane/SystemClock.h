#ifndef QV_PLATFORM_SYSTEM_CLOCK_H
#define QV_PLATFORM_SYSTEM_CLOCK_H

#include <quorvane/Clock.h>

namespace qv {
namespace platform {

/// Monotonic, so frame periods hold across the top of the hour and across
/// changes of the wall clock.
class SystemClock : public Clock {
public:
    long long nowMs() override;
    void sleepMs(int milliseconds) override;
};

}  // namespace platform
}  // namespace qv

#endif
