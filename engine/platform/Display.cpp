#include "engine/platform/Display.h"

// Kept apart: Xlib's macros clash with SFML's names.
#include <X11/Xlib.h>

namespace qv {
namespace platform {

bool displayAvailable() {
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

}  // namespace platform
}  // namespace qv
