#include <quorvane/Display.h>

// Kept apart: Xlib's macros clash with SFML's names.
#include <X11/Xlib.h>

#include <memory>

namespace qv {
namespace platform {

namespace {

struct CloseDisplay {
    void operator()(::Display* display) const { XCloseDisplay(display); }
};

}  // namespace

bool displayAvailable() {
    // The probe's connection stays open until the program exits: an X server
    // whose last client leaves resets itself, and a window opened in that
    // moment is refused (SFML then aborts).
    static std::unique_ptr<::Display, CloseDisplay> probe;
    if (probe == nullptr) {
        probe.reset(XOpenDisplay(nullptr));
    }
    return probe != nullptr;
}

}  // namespace platform
}  // namespace qv
