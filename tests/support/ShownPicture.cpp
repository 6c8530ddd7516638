/*
 * Reads back what the X server holds for an SFML window, changes that window behind SFML's back,
 * and compares or sums up the pictures. The functions that touch the window each take its handle,
 * let serverOf find the server that knows it, and work over a new connection that they close
 * themselves. The picture functions need no display and look at red, green and blue, not alpha.
 */
#include "support/ShownPicture.h"

#include "support/PrivateDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with SFML's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qvtest {

namespace {

// How far to shift a masked channel down: 0xff0000 gives 16. The test for zero ends the loop on an
// empty mask, which gives 0.
int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1ul) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Asked about a window of another server, Xlib's default handler would end
// the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The window's X server: the current DISPLAY or another the process has
// used (SFML stays on the server it first connected to).
Display* serverOf(::Window handle, XWindowAttributes& attributes) {
    // The current DISPLAY is tried first, then the other displays from the back of their list. The
    // first server that knows the window wins, with attributes filled in by it. Its connection is
    // returned open for the caller to close; null means that none knew the window.
    const char* current = std::getenv("DISPLAY");
    std::vector<std::string> names{current != nullptr ? current : ""};
    const std::vector<std::string>& others = PrivateDisplay::displays();
    names.insert(names.end(), others.rbegin(), others.rend());
    // The handler is shared by the whole process, so the previous one is put back after the
    // search.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreError);
    Display* found = nullptr;
    for (const std::string& name : names) {
        Display* display = name.empty() ? nullptr : XOpenDisplay(name.c_str());
        if (display == nullptr) {
            continue;
        }
        // This call waits for the server's reply, so an error for an unknown window arrives while
        // ignoreError is still in place.
        if (XGetWindowAttributes(display, handle, &attributes) != 0) {
            found = display;
            break;
        }
        XCloseDisplay(display);
    }
    XSetErrorHandler(previous);
    return found;
}

}  // namespace

sf::Image shownPicture(sf::RenderWindow& window) {
    sf::Image picture;
    // A round trip on the connection the GL driver shows frames through:
    // the server has put the last frame on the window once it answers.
    const sf::Vector2i at = window.getPosition();
    const sf::Vector2u size = window.getSize();
    const ::Window handle = static_cast<::Window>(window.getSystemHandle());
    XWindowAttributes attributes{};
    Display* display = serverOf(handle, attributes);
    if (display == nullptr) {
        return picture;
    }
    // XGetImage raises an X error for an unmapped window or one reaching past the screen, and
    // ignoreError is no longer in place here. An 800-pixel-wide window at x = 300 on a 1024-pixel
    // screen ends at 1100, so the picture stays empty. The sizes must match too, as SFML's may lag
    // behind the server's after resizeThroughX.
    const bool onScreen = attributes.map_state == IsViewable && attributes.width == static_cast<int>(size.x) &&
                          attributes.height == static_cast<int>(size.y) && at.x >= 0 && at.y >= 0 &&
                          at.x + static_cast<int>(size.x) <= WidthOfScreen(attributes.screen) &&
                          at.y + static_cast<int>(size.y) <= HeightOfScreen(attributes.screen);
    XImage* image = onScreen ? XGetImage(display, handle, 0, 0, size.x, size.y, AllPlanes, ZPixmap) : nullptr;
    if (image != nullptr) {
        const int red = lowestBit(image->red_mask);
        const int green = lowestBit(image->green_mask);
        const int blue = lowestBit(image->blue_mask);
        // 32 bits a pixel, least significant byte first: read in place.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        std::vector<sf::Uint8> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
        sf::Uint8* out = pixels.data();
        for (unsigned y = 0; y < size.y; ++y) {
            // Rows are found by bytes_per_line, since X may pad them beyond their pixels.
            const unsigned char* row =
                reinterpret_cast<const unsigned char*>(image->data) + static_cast<std::size_t>(y) * image->bytes_per_line;
            for (unsigned x = 0; x < size.x; ++x, out += 4) {
                const unsigned char* in = row + 4 * static_cast<std::size_t>(x);
                // Bytes 0x11, 0x22, 0x33, 0x00 make 0x00332211; with a red mask of 0xff0000, red
                // is then 0x33. Other formats go through XGetPixel, which knows the image's
                // layout.
                const unsigned long pixel =
                    direct ? static_cast<unsigned long>(in[0]) | static_cast<unsigned long>(in[1]) << 8 |
                                 static_cast<unsigned long>(in[2]) << 16 | static_cast<unsigned long>(in[3]) << 24
                           : XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
                out[0] = static_cast<sf::Uint8>((pixel & image->red_mask) >> red);
                out[1] = static_cast<sf::Uint8>((pixel & image->green_mask) >> green);
                out[2] = static_cast<sf::Uint8>((pixel & image->blue_mask) >> blue);
                out[3] = 255;
            }
        }
        picture.create(size.x, size.y, pixels.data());
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

void paintOver(sf::RenderWindow& window, const sf::IntRect& area) {
    const ::Window handle = static_cast<::Window>(window.getSystemHandle());
    XWindowAttributes attributes{};
    Display* display = serverOf(handle, attributes);
    if (display == nullptr) {
        return;
    }
    const GC gc = XCreateGC(display, handle, 0, nullptr);
    XSetForeground(display, gc, WhitePixelOfScreen(attributes.screen));
    XFillRectangle(display, handle, gc, area.left, area.top, static_cast<unsigned>(area.width),
                   static_cast<unsigned>(area.height));
    XFreeGC(display, gc);
    // Once this returns the server has done the fill, so a later read over another connection
    // comes after it.
    XSync(display, False);
    XCloseDisplay(display);
}

void resizeThroughX(sf::RenderWindow& window, sf::Vector2u size) {
    const ::Window handle = static_cast<::Window>(window.getSystemHandle());
    XWindowAttributes attributes{};
    Display* display = serverOf(handle, attributes);
    if (display == nullptr) {
        return;
    }
    XResizeWindow(display, handle, size.x, size.y);
    XSync(display, False);
    XCloseDisplay(display);
}

long differingPixels(const sf::Image& a, const sf::Image& b) {
    // The larger area is returned, so an empty picture against a 10 x 10 one counts 100 and cannot
    // pass as equal. Two empty pictures give 0.
    if (a.getSize() != b.getSize()) {
        return static_cast<long>(std::max(a.getSize().x * a.getSize().y, b.getSize().x * b.getSize().y));
    }
    const sf::Uint8* p = a.getPixelsPtr();
    const sf::Uint8* q = b.getPixelsPtr();
    const std::size_t pixels = static_cast<std::size_t>(a.getSize().x) * a.getSize().y;
    long differing = 0;
    for (std::size_t i = 0; i < pixels; ++i, p += 4, q += 4) {
        differing += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
    }
    return differing;
}

long litPixels(const sf::Image& image) {
    const sf::Uint8* p = image.getPixelsPtr();
    const std::size_t pixels = static_cast<std::size_t>(image.getSize().x) * image.getSize().y;
    long lit = 0;
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        // The combined bits are zero for pure black alone, so even a colour of (1, 0, 0) counts as
        // lit.
        lit += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
    }
    return lit;
}

std::uint64_t pictureDigest(const sf::Image& image) {
    // FNV-1a over the size and the colour bytes.
    std::uint64_t digest = 1469598103934665603ull;
    const auto mix = [&digest](std::uint64_t byte) {
        digest ^= byte;
        digest *= 1099511628211ull;
    };
    // Without the size, an all-black 2 x 8 picture and a 4 x 4 one would have the same digest, as
    // their colour bytes are equal.
    mix(image.getSize().x);
    mix(image.getSize().y);
    const sf::Uint8* p = image.getPixelsPtr();
    const std::size_t pixels = static_cast<std::size_t>(image.getSize().x) * image.getSize().y;
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        mix(p[0]);
        mix(p[1]);
        mix(p[2]);
    }
    return digest;
}

}  // namespace qvtest
