#include <quorvane/Clock.h>

namespace qv {
namespace platform {

Clock::~Clock() = default;

}  // namespace platform
}  // namespace qv
