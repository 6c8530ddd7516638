#include <quorvane/Display.h>

// Kept apart: Xlib's macros clash with SFML's names.
#include <X11/Xlib.h>

#include <unistd.h>

#include <memory>

namespace qv {
namespace platform {

namespace {

std::function<void()>& displayLostWords() {
    static std::function<void()> words;
    return words;
}

// Xlib ends the program itself when this returns; it must not.
int displayLost(::Display*) {
    static bool saying = false;
    if (!saying && displayLostWords()) {
        saying = true;
        displayLostWords()();
    }
    _exit(1);
}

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

void onDisplayLost(std::function<void()> lastWords) {
    displayLostWords() = std::move(lastWords);
    XSetIOErrorHandler(displayLost);
}

}  // namespace platform
}  // namespace qv
