#ifndef QV_GRAPHICS_X11_DESKTOP_H
#define QV_GRAPHICS_X11_DESKTOP_H

#include <SFML/Graphics/Rect.hpp>

namespace qv {
namespace graphics {

/// What the window needs to know of the desktop and to ask of its window
/// manager, over a connection to the X server of its own: the monitors
/// (XRandR) and their work areas, and fullscreen the EWMH way.
class X11Desktop {
public:
    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    /// The monitor under the pointer, else the primary one, else the first,
    /// and the part of it the window manager leaves to windows (all of it
    /// without one), in desktop pixels. False when no monitor can be read.
    bool pointerMonitor(sf::IntRect& monitor, sf::IntRect& workArea) const;

    /// True while a window manager runs that offers _NET_WM_STATE_FULLSCREEN.
    bool managesFullscreen() const;
    /// Asks the window manager to make the window fullscreen on the monitor
    /// that holds it, or to put it back as it was.
    void askFullscreen(unsigned long window, bool on) const;
    /// Whether the window's _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
    bool fullscreenState(unsigned long window) const;

private:
    // An Xlib Display, untyped so that the header needs no X types.
    void* display = nullptr;
};

/// The first window's size for a monitor's work area: the largest whole
/// multiple of 1024 x 768 within 85 % of it, else the largest size of that
/// shape that fits in it; 1024 x 768 for an area of no size.
sf::Vector2u fittingWindowSize(sf::Vector2u workArea);

}  // namespace graphics
}  // namespace qv

#endif
