/*
 * Asks the X server where a first window should go and whether the window manager can make it
 * fullscreen, and sends that request. Every question runs over one connection kept for each
 * display name, which the objects borrow and never close; where it cannot be opened, the methods
 * answer false or do nothing. Window manager facts are read as root or window properties through
 * readLongs, which gives 0 values for anything absent or of the wrong type. A fullscreen request
 * gets no direct answer: fullscreenState reads what became of it.
 */
#include <quorvane/graphics/X11Desktop.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

// Last: Xlib's macros would clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace qv {
namespace graphics {

namespace {

constexpr unsigned BASE_WIDTH = 1024;
constexpr unsigned BASE_HEIGHT = 768;
// Of the work area, the first window takes at most this share.
constexpr double FIRST_WINDOW_SHARE = 0.85;

::Display* xDisplay(void* display) { return static_cast<::Display*>(display); }

// The values of a 32-bit property (CARDINAL, ATOM or WINDOW), at most max.
int readLongs(::Display* display, ::Window window, const char* name, Atom type, long* out, int max) {
    // Asked for only if it exists: a name no client has ever used cannot be a property, and it is
    // not created on the server.
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return 0;
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, max, False, type, &actualType, &format, &count, &after,
                           &data) != Success) {
        return 0;
    }
    int got = 0;
    // Xlib hands 32-bit items over as an array of long, even where long has 64 bits, so they are
    // copied as longs.
    if (data != nullptr && format == 32 && actualType == type) {
        got = static_cast<int>(std::min<unsigned long>(count, static_cast<unsigned long>(max)));
        std::copy_n(reinterpret_cast<long*>(data), got, out);
    }
    // Xlib allocates the buffer even for a property it found empty or of another type.
    if (data != nullptr) {
        XFree(data);
    }
    return got;
}

bool holds(const long* atoms, int count, Atom atom) { return std::find(atoms, atoms + count, static_cast<long>(atom)) != atoms + count; }

sf::IntRect intersection(const sf::IntRect& a, const sf::IntRect& b) {
    sf::IntRect both;
    return a.intersects(b, both) ? both : sf::IntRect();
}

// One connection per display, open until the program exits: an X server
// whose last client leaves resets itself, and a window opened in that moment
// is refused.
::Display* connection() {
    struct Close {
        void operator()(::Display* display) const { XCloseDisplay(display); }
    };
    static std::map<std::string, std::unique_ptr<::Display, Close>> open;
    const char* name = std::getenv("DISPLAY");
    std::unique_ptr<::Display, Close>& kept = open[name != nullptr ? name : ""];
    // A failed open leaves null in the map, so the next call tries again.
    if (kept == nullptr) {
        kept.reset(XOpenDisplay(nullptr));
    }
    return kept.get();
}

}  // namespace

X11Desktop::X11Desktop() : display(connection()) {}

// The display stays open: other objects may be using the same connection.
X11Desktop::~X11Desktop() = default;

bool X11Desktop::pointerMonitor(sf::IntRect& monitor, sf::IntRect& workArea) const {
    ::Display* x = xDisplay(display);
    if (x == nullptr) {
        return false;
    }
    const ::Window root = DefaultRootWindow(x);
    int pointerX = 0, pointerY = 0;
    {
        ::Window rootBack = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(x, root, &rootBack, &child, &pointerX, &pointerY, &windowX, &windowY, &mask)) {
            // The pointer is on another X screen. A point normally outside all monitors leaves the
            // choice to the primary one.
            pointerX = pointerY = -1;
        }
    }
    int eventBase = 0, errorBase = 0, count = 0;
    XRRMonitorInfo* monitors = nullptr;
    // Without RandR count stays 0, and the loops and the fallback to the first monitor are passed
    // over.
    if (XRRQueryExtension(x, &eventBase, &errorBase)) {
        monitors = XRRGetMonitors(x, root, True, &count);
    }
    // The smallest monitor under the pointer: one may be set to span others.
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const sf::IntRect area(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
        // With a 3840 x 1080 monitor spanning two of 1920 x 1080, a pointer at (2000, 500) is in
        // the span and in the right one; the right one has the smaller area and wins. Of equal
        // areas the first stays.
        if (area.contains(pointerX, pointerY) &&
            (chosen < 0 || static_cast<long>(area.width) * area.height <
                               static_cast<long>(monitors[chosen].width) * monitors[chosen].height)) {
            chosen = i;
        }
    }
    for (int i = 0; i < count && chosen < 0; ++i) {
        if (monitors[i].primary) {
            chosen = i;
        }
    }
    if (chosen < 0 && count > 0) {
        chosen = 0;
    }
    if (chosen >= 0) {
        monitor = sf::IntRect(monitors[chosen].x, monitors[chosen].y, monitors[chosen].width, monitors[chosen].height);
    } else {
        // No RandR monitors: the whole screen is one.
        monitor = sf::IntRect(0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
    }
    if (monitors != nullptr) {
        XRRFreeMonitors(monitors);
    }
    // On this return workArea has not been written.
    if (monitor.width <= 0 || monitor.height <= 0) {
        return false;
    }
    // The window manager's work area spans every monitor: this one's part.
    long desktop = 0;
    // Up to 64 desktops fit in areas; a missing or larger number counts as desktop 0.
    if (readLongs(x, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, &desktop, 1) != 1 || desktop < 0 || desktop > 63) {
        desktop = 0;
    }
    long areas[4 * 64] = {};
    const int values = readLongs(x, root, "_NET_WORKAREA", XA_CARDINAL, areas, 4 * 64);
    workArea = monitor;
    // Each desktop has four values, so desktop 2 needs at least 12. With fewer, or with no
    // overlap, the whole monitor stays the work area.
    if (values >= 4 * (desktop + 1)) {
        const long* area = areas + 4 * desktop;
        // A work area of (0, 30, 3840, 1050) over two monitors gives the right one, (1920, 0,
        // 1920, 1080), the part (1920, 30, 1920, 1050).
        const sf::IntRect part = intersection(
            monitor, sf::IntRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                                 static_cast<int>(area[3])));
        if (part.width > 0 && part.height > 0) {
            workArea = part;
        }
    }
    return true;
}

bool X11Desktop::managesFullscreen() const {
    ::Display* x = xDisplay(display);
    if (x == nullptr) {
        return false;
    }
    const ::Window root = DefaultRootWindow(x);
    // A window manager names a window of its own on the root and on itself;
    // one left behind by a manager that quit names nothing.
    long check = 0, self = 0;
    if (readLongs(x, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) != 1 || check == 0) {
        return false;
    }
    // The named window may be gone, and Xlib's own handler would end the program on that error.
    // The handler is process-wide, so the old one goes back once XSync has brought in any error
    // still due.
    XErrorHandler previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const int selfCount = readLongs(x, static_cast<::Window>(check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self, 1);
    XSync(x, False);
    XSetErrorHandler(previous);
    if (selfCount != 1 || self != check) {
        return false;
    }
    long supported[512] = {};
    const int count = readLongs(x, root, "_NET_SUPPORTED", XA_ATOM, supported, 512);
    // None here means that no client has ever named this state, so no window manager can support
    // it.
    const Atom fullscreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", True);
    return fullscreen != None && holds(supported, count, fullscreen);
}

void X11Desktop::askFullscreen(unsigned long window, bool on) const {
    ::Display* x = xDisplay(display);
    if (x == nullptr) {
        return;
    }
    // The window manager owns this state, so the property is not written directly: the message
    // names the window but goes to the root, where the manager listens.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(window);
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // _NET_WM_STATE_REMOVE 0, _NET_WM_STATE_ADD 1; source 1: an application.
    event.xclient.data.l[0] = on ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(x);
}

bool X11Desktop::fullscreenState(unsigned long window) const {
    ::Display* x = xDisplay(display);
    if (x == nullptr) {
        return false;
    }
    long states[64] = {};
    // A window without the property gives 0 values and so false. The window must exist, since no
    // error handler is installed here.
    const int count = readLongs(x, static_cast<::Window>(window), "_NET_WM_STATE", XA_ATOM, states, 64);
    const Atom fullscreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", True);
    return fullscreen != None && holds(states, count, fullscreen);
}

sf::Vector2u fittingWindowSize(sf::Vector2u workArea) {
    if (workArea.x == 0 || workArea.y == 0) {
        return sf::Vector2u(BASE_WIDTH, BASE_HEIGHT);
    }
    const unsigned across = static_cast<unsigned>(FIRST_WINDOW_SHARE * workArea.x) / BASE_WIDTH;
    const unsigned down = static_cast<unsigned>(FIRST_WINDOW_SHARE * workArea.y) / BASE_HEIGHT;
    // The scale is a whole number and the tighter direction decides: 3840 x 2160 allows 3 across
    // and 2 down, giving 2048 x 1536.
    const unsigned times = std::min(across, down);
    if (times >= 1) {
        return sf::Vector2u(times * BASE_WIDTH, times * BASE_HEIGHT);
    }
    // Smaller than 1024 x 768 in that share: the largest of its shape that fits.
    const unsigned long long width = workArea.x;
    const unsigned long long height = workArea.y;
    // Cross-multiplying compares the shapes without rounding, in 64 bits so that the products fit.
    // 1280 x 720 is wider than 4:3, so the height decides: 960 x 720.
    if (width * BASE_HEIGHT > height * BASE_WIDTH) {
        return sf::Vector2u(static_cast<unsigned>(height * BASE_WIDTH / BASE_HEIGHT), workArea.y);
    }
    return sf::Vector2u(workArea.x, static_cast<unsigned>(width * BASE_HEIGHT / BASE_WIDTH));
}

}  // namespace graphics
}  // namespace qv
