#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SFML/Graphics/Rect.hpp>

#include <quorvane/graphics/X11Desktop.h>
#include "support/PrivateDisplay.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using qv::graphics::X11Desktop;

std::string describe(const sf::IntRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

TEST(FirstWindow, TheLargestWholeMultipleWithinMostOfTheWorkAreaElseTheLargestThatFits) {
    struct Case {
        sf::Vector2u workArea;
        sf::Vector2u window;
    };
    const Case cases[] = {
        {{1280, 1024}, {1024, 768}},   //
        {{1920, 1080}, {1024, 768}},   //
        {{1920, 1050}, {1024, 768}},   // a panel below
        {{2560, 1440}, {1024, 768}},   // 2048 x 1536 would not fit
        {{3840, 2160}, {2048, 1536}},  // 4K
        {{3840, 2120}, {2048, 1536}},  //
        {{7680, 4320}, {4096, 3072}},  // 8K: four times
        {{1366, 768}, {1024, 768}},    // a laptop: 1024 x 768 is more than 85 %, but fits
        {{1366, 743}, {990, 743}},     // with a panel: the largest of the shape
        {{800, 600}, {800, 600}},      //
        {{1024, 600}, {800, 600}},     // wider than the shape
        {{600, 1024}, {600, 450}},     // taller
        {{0, 0}, {1024, 768}},         // nothing known: today's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::graphics::fittingWindowSize(c.workArea), c.window) << c.workArea.x << "x" << c.workArea.y;
    }
}

// The monitors and work area as the window manager and XRandR tell them, on
// an X server of the test's own.
class Monitors : public ::testing::Test {
protected:
    qvtest::PrivateDisplay display;

    void SetUp() override {
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr) << "tests need a display (run under xvfb-run)";
    }
    void TearDown() override {
        if (x != nullptr) {
            XDeleteProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False));
            XCloseDisplay(x);
        }
    }

    // The work area of each desktop, as a window manager sets it.
    void setWorkArea(long left, long top, long width, long height) {
        const long area[8] = {0, 0, 1, 1, left, top, width, height};
        const long current = 1;
        XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(area), 8);
        XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&current), 1);
        XSync(x, False);
    }
    void pointerAt(int px, int py) {
        XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, px, py);
        XSync(x, False);
    }

    Display* x = nullptr;
};

TEST_F(Monitors, TheMonitorUnderThePointerAndTheWorkAreaOnIt) {
    sf::IntRect monitor, work;
    // One screen, no window manager: the whole of it.
    ASSERT_TRUE(X11Desktop().pointerMonitor(monitor, work));
    EXPECT_EQ(describe(monitor), "0,0 1280x1024");
    EXPECT_EQ(describe(work), "0,0 1280x1024");
    // A panel along the top of the current desktop's area.
    setWorkArea(0, 30, 1280, 994);
    ASSERT_TRUE(X11Desktop().pointerMonitor(monitor, work));
    EXPECT_EQ(describe(work), "0,30 1280x994");

    // Two monitors side by side in the one screen.
    ASSERT_EQ(std::system("xrandr --setmonitor qv-left 640/169x1024/271+0+0 none >/dev/null 2>&1 && "
                          "xrandr --setmonitor qv-right 640/169x1024/271+640+0 none >/dev/null 2>&1"),
              0)
        << "xrandr cannot set monitors here";
    struct Case {
        int px, py;
        const char* monitor;
        const char* work;
    };
    const Case cases[] = {
        {900, 500, "640,0 640x1024", "640,30 640x994"},
        {10, 10, "0,0 640x1024", "0,30 640x994"},
    };
    for (const Case& c : cases) {
        pointerAt(c.px, c.py);
        ASSERT_TRUE(X11Desktop().pointerMonitor(monitor, work));
        EXPECT_EQ(describe(monitor), c.monitor) << c.px << "," << c.py;
        EXPECT_EQ(describe(work), c.work) << c.px << "," << c.py;
    }
    std::system("xrandr --delmonitor qv-left >/dev/null 2>&1; xrandr --delmonitor qv-right >/dev/null 2>&1");
}

TEST_F(Monitors, FullscreenIsAskedOnlyOfAWindowManagerThatOffersIt) {
    EXPECT_FALSE(X11Desktop().managesFullscreen()) << "no window manager runs";
    const Window root = DefaultRootWindow(x);
    const Window manager = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    const long check = static_cast<long>(manager);
    const Atom checkAtom = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supportedAtom = XInternAtom(x, "_NET_SUPPORTED", False);
    const long states[2] = {static_cast<long>(XInternAtom(x, "_NET_WM_STATE", False)),
                            static_cast<long>(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False))};
    XChangeProperty(x, root, supportedAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 1);
    XChangeProperty(x, root, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check),
                    1);
    XSync(x, False);
    // Its check window must name itself too.
    EXPECT_FALSE(X11Desktop().managesFullscreen()) << "a stale check window";
    XChangeProperty(x, manager, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XSync(x, False);
    EXPECT_FALSE(X11Desktop().managesFullscreen()) << "fullscreen not offered";
    XChangeProperty(x, root, supportedAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    XSync(x, False);
    EXPECT_TRUE(X11Desktop().managesFullscreen());
    XDeleteProperty(x, root, checkAtom);
    XDeleteProperty(x, root, supportedAtom);
    XDestroyWindow(x, manager);
    XSync(x, False);
    EXPECT_FALSE(X11Desktop().managesFullscreen()) << "the manager quit";
}

}  // namespace
