#ifndef QV_PLATFORM_DISPLAY_H
#define QV_PLATFORM_DISPLAY_H

#include <functional>

namespace qv {
namespace platform {

/// Whether a display server can be reached. SFML aborts the process when it
/// cannot open one, so the program asks first. The first answer that found
/// one holds its connection open for the rest of the run.
bool displayAvailable();

/// When the connection to the display server dies (the server quit or
/// crashed), Xlib cannot go on: lastWords is called (keep what can be
/// kept, say why), then the program ends with exit status 1 without running
/// anything else, since all that would touch the window fails too.
void onDisplayLost(std::function<void()> lastWords);

}  // namespace platform
}  // namespace qv

#endif
