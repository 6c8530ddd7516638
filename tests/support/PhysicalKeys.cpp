/*
 * Presses and releases keys by keycode through XTest, and switches the X server's layout by
 * running setxkbmap. The constructor finds out whether both can work and otherwise leaves a reason
 * in why, which setLayout checks first. down and up do not check it, so missing() must be empty
 * before they are called.
 */
#include "support/PhysicalKeys.h"

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace qvtest {

namespace {

// What setxkbmap -query says of the layout and variant, on one line.
std::string queried() {
    std::string text;
    if (std::FILE* out = popen("setxkbmap -query 2>/dev/null", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out) != nullptr) {
            text += line;
        }
        pclose(out);
    }
    return text;
}

}  // namespace

PhysicalKeys::PhysicalKeys() {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0) {
        why = "setxkbmap is not installed (x11-xkb-utils)";
        return;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "no display";
    } else if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        why = "the X server has no XTest";
    }
}

PhysicalKeys::~PhysicalKeys() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

bool PhysicalKeys::setLayout(const std::string& layout) {
    if (!why.empty() || std::system(("setxkbmap " + layout + " 2>/dev/null").c_str()) != 0) {
        return false;
    }
    // "us dvorak" splits into layout "us" and variant "dvorak"; without a space the whole string
    // is the layout.
    const std::size_t space = layout.find(' ');
    const std::string name = layout.substr(0, space);
    const std::string text = queried();
    // The newline after the name keeps "us" from matching a longer list such as "us,fr".
    return text.find("layout:     " + name + "\n") != std::string::npos &&
           (space == std::string::npos || text.find("variant:    " + layout.substr(space + 1)) != std::string::npos);
}

void PhysicalKeys::down(unsigned int keycode) {
    XTestFakeKeyEvent(display, keycode, True, 0);
    // Waits until the server has handled the press, so a following up cannot overtake it.
    XSync(display, False);
}

void PhysicalKeys::up(unsigned int keycode) {
    XTestFakeKeyEvent(display, keycode, False, 0);
    XSync(display, False);
}

}  // namespace qvtest
