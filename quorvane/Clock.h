#ifndef QV_PLATFORM_CLOCK_H
#define QV_PLATFORM_CLOCK_H

namespace qv {
namespace platform {

// What the frame loop needs of the platform: a millisecond clock that only
// moves forward, and a millisecond sleep. Tests supply their own.
class Clock {
public:
    virtual ~Clock();
    virtual long long nowMs() = 0;
    virtual void sleepMs(int milliseconds) = 0;
};

}  // namespace platform
}  // namespace qv

#endif
