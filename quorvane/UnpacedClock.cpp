/*
 * Keeps a counter that sleeping advances: sleepMs(16) adds 16, zero or less nothing.
 */
#include <quorvane/UnpacedClock.h>

namespace qv {
namespace platform {

long long UnpacedClock::nowMs() { return now; }

void UnpacedClock::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        now += milliseconds;
    }
}

}  // namespace platform
}  // namespace qv
