// Presses keys by place, as a player's finger does, through XTest: the X
// keycode goes in and the layout in force decides what it gives (xdotool
// instead picks whatever keycode gives the keysym named).
//   press-keycode down KEYCODE...   hold them, in order
//   press-keycode up KEYCODE...     let them go, in order
//   press-keycode tap MS KEYCODE... each held MS milliseconds, one after the other
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool number(const char* text, unsigned long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

void pause(unsigned long ms) {
    const timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: %s down|up KEYCODE... | tap MS KEYCODE...\n";
    if (argc < 3) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    const bool tap = std::strcmp(argv[1], "tap") == 0;
    const bool down = std::strcmp(argv[1], "down") == 0;
    if (!tap && !down && std::strcmp(argv[1], "up") != 0) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    unsigned long hold = 0;
    int first = 2;
    if (tap && (argc < 4 || !number(argv[2], hold))) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    if (tap) {
        first = 3;
    }
    Display* display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "press-keycode: no display with XTest\n");
        return 1;
    }
    for (int i = first; i < argc; ++i) {
        unsigned long keycode = 0;
        if (!number(argv[i], keycode) || keycode < 8 || keycode > 255) {
            std::fprintf(stderr, "press-keycode: not a keycode: %s\n", argv[i]);
            XCloseDisplay(display);
            return 2;
        }
        const auto code = static_cast<unsigned int>(keycode);
        if (tap) {
            XTestFakeKeyEvent(display, code, True, 0);
            XSync(display, False);
            pause(hold);
            XTestFakeKeyEvent(display, code, False, 0);
        } else {
            XTestFakeKeyEvent(display, code, down ? True : False, 0);
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
