#ifndef QV_PLATFORM_DISPLAY_H
#define QV_PLATFORM_DISPLAY_H

namespace qv {
namespace platform {

/// Whether a display server can be reached. SFML aborts the process when it
/// cannot open one, so the program asks first. The first answer that found
/// one holds its connection open for the rest of the run.
bool displayAvailable();

}  // namespace platform
}  // namespace qv

#endif
