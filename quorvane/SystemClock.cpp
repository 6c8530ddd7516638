/*
 * Reads monotonic time in whole milliseconds and puts the calling thread to sleep for real.
 */
#include <quorvane/SystemClock.h>

#include <chrono>
#include <thread>

namespace qv {
namespace platform {

long long SystemClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int milliseconds) {
    // Zero or a negative count returns at once.
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace platform
}  // namespace qv
