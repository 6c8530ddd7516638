#ifndef QV_PLATFORM_CLOCK_H
#define QV_PLATFORM_CLOCK_H

namespace qv {
/// What the engine asks of the machine: the clock, sleep and display check.
namespace platform {

/// What the frame loop needs of the platform: a millisecond clock that only
/// moves forward, and a millisecond sleep. Tests supply their own.
class Clock {
public:
    virtual ~Clock();
    /// Milliseconds since some fixed point.
    virtual long long nowMs() = 0;
    /// Waits that many milliseconds.
    virtual void sleepMs(int milliseconds) = 0;
};

}  // namespace platform
}  // namespace qv

#endif
