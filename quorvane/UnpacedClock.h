#ifndef QV_PLATFORM_UNPACED_CLOCK_H
#define QV_PLATFORM_UNPACED_CLOCK_H

#include <quorvane/Clock.h>

namespace qv {
namespace platform {

/// Time that moves only by the sleeps asked for, which return at once: the
/// frame loop runs its frames back to back and still sees each one take its
/// whole period, so nothing carries over. For replays, where the frames
/// decide the game and the pace does not matter.
class UnpacedClock : public Clock {
public:
    long long nowMs() override;
    void sleepMs(int milliseconds) override;

private:
    long long now = 0;
};

}  // namespace platform
}  // namespace qv

#endif
