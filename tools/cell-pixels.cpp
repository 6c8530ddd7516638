// Counts the pixels of a block of character cells in a screenshot by colour,
// for end-to-end tests that look at the real window from outside.
//   cell-pixels IMAGE C0 R0 C1 R1            cells C0..C1 x R0..R1, inclusive
//   cell-pixels --diff IMAGE OTHER C0 R0 C1 R1
// Prints one line of shell assignments:
//   lit=N white=N red=N yellow=N magenta=N xmin=PX xmax=PX ymin=PX ymax=PX
// lit counts pixels that are not black; the extents are those of the lit
// pixels in window pixels (-1 when there are none). --diff prints changed=N,
// the pixels whose colour differs between the two images.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int CELL_WIDTH = 12;
const int CELL_HEIGHT = 25;

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool load(sf::Image& image, const char* path) {
    // SFML prints its own reason to stderr.
    return image.loadFromFile(path);
}

// The pixel rectangle of the cells, clipped to the image.
bool pixelRect(const sf::Image& image, char** cells, int& x0, int& y0, int& x1, int& y1) {
    int c0, r0, c1, r1;
    if (!parseInt(cells[0], c0) || !parseInt(cells[1], r0) || !parseInt(cells[2], c1) || !parseInt(cells[3], r1) ||
        c1 < c0 || r1 < r0) {
        std::fprintf(stderr, "cell-pixels: bad cell range %s %s %s %s\n", cells[0], cells[1], cells[2], cells[3]);
        return false;
    }
    const int width = static_cast<int>(image.getSize().x);
    const int height = static_cast<int>(image.getSize().y);
    x0 = std::max(0, c0 * CELL_WIDTH);
    y0 = std::max(0, r0 * CELL_HEIGHT);
    x1 = std::min(width, (c1 + 1) * CELL_WIDTH);
    y1 = std::min(height, (r1 + 1) * CELL_HEIGHT);
    return true;
}

int usage(const char* name) {
    std::fprintf(stderr, "usage: %s IMAGE C0 R0 C1 R1\n       %s --diff IMAGE OTHER C0 R0 C1 R1\n", name, name);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 8 && std::string(argv[1]) == "--diff") {
        sf::Image a, b;
        if (!load(a, argv[2]) || !load(b, argv[3])) {
            return 1;
        }
        if (a.getSize() != b.getSize()) {
            std::fprintf(stderr, "cell-pixels: the images differ in size\n");
            return 1;
        }
        int x0, y0, x1, y1;
        if (!pixelRect(a, argv + 4, x0, y0, x1, y1)) {
            return 2;
        }
        long changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
                if (a.getPixel(ux, uy) != b.getPixel(ux, uy)) {
                    ++changed;
                }
            }
        }
        std::printf("changed=%ld\n", changed);
        return 0;
    }
    if (argc != 6) {
        return usage(argv[0]);
    }
    sf::Image image;
    if (!load(image, argv[1])) {
        return 1;
    }
    int x0, y0, x1, y1;
    if (!pixelRect(image, argv + 2, x0, y0, x1, y1)) {
        return 2;
    }
    long lit = 0, white = 0, red = 0, yellow = 0, magenta = 0;
    int xmin = -1, xmax = -1, ymin = -1, ymax = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const sf::Color p = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const int hi = std::max({p.r, p.g, p.b});
            // Anti-aliased glyph edges fade into black: ignore the faintest.
            if (hi <= 40) {
                continue;
            }
            ++lit;
            if (xmin < 0 || x < xmin) xmin = x;
            if (x > xmax) xmax = x;
            if (ymin < 0) ymin = y;
            ymax = y;
            const bool r = p.r >= 150, g = p.g >= 150, b = p.b >= 150;
            const bool gLow = p.g < 90, bLow = p.b < 90;
            // Full white only: the dimmed title art is grey (about 175).
            if (p.r >= 230 && p.g >= 230 && p.b >= 230) ++white;
            if (r && gLow && bLow) ++red;
            if (r && g && bLow) ++yellow;
            if (r && gLow && b) ++magenta;
        }
    }
    std::printf("lit=%ld white=%ld red=%ld yellow=%ld magenta=%ld xmin=%d xmax=%d ymin=%d ymax=%d\n", lit, white, red,
                yellow, magenta, xmin, xmax, ymin, ymax);
    return 0;
}
