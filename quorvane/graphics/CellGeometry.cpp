#include <quorvane/graphics/CellGeometry.h>

#include <algorithm>

namespace qv {
namespace graphics {

sf::IntRect letterboxRect(sf::Vector2u window, sf::Vector2u picture) {
    if (window.x == 0 || window.y == 0 || picture.x == 0 || picture.y == 0) {
        return sf::IntRect(0, 0, static_cast<int>(window.x), static_cast<int>(window.y));
    }
    // Whole numbers, wide enough for any product of two sizes.
    const unsigned long long windowWidth = window.x;
    const unsigned long long windowHeight = window.y;
    unsigned long long width = windowWidth;
    unsigned long long height = windowHeight;
    if (windowWidth * picture.y > windowHeight * picture.x) {
        width = (windowHeight * picture.x + picture.y / 2) / picture.y;
    } else {
        height = (windowWidth * picture.y + picture.x / 2) / picture.x;
    }
    // A window a pixel high still shows a pixel of the picture.
    width = std::max(1ull, width);
    height = std::max(1ull, height);
    return sf::IntRect(static_cast<int>((windowWidth - width) / 2), static_cast<int>((windowHeight - height) / 2),
                       static_cast<int>(width), static_cast<int>(height));
}

namespace {

// A rectangle of window pixels as fractions of the window, as a viewport.
sf::FloatRect fractionOf(sf::Vector2u window, const sf::IntRect& rect) {
    const float windowWidth = static_cast<float>(window.x);
    const float windowHeight = static_cast<float>(window.y);
    return sf::FloatRect(static_cast<float>(rect.left) / windowWidth, static_cast<float>(rect.top) / windowHeight,
                         static_cast<float>(rect.width) / windowWidth, static_cast<float>(rect.height) / windowHeight);
}

}  // namespace

sf::FloatRect letterboxViewport(sf::Vector2u window, sf::Vector2u picture) {
    if (window.x == 0 || window.y == 0 || picture.x == 0 || picture.y == 0) {
        return sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    return fractionOf(window, letterboxRect(window, picture));
}

sf::Vector2u CellGeometry::pictureSize() const {
    return sf::Vector2u(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

// At least a pixel, so that a tiny window still divides into cells.
float CellGeometry::cellWidth() const { return static_cast<float>(std::max(1, width / COLUMNS)); }

float CellGeometry::cellHeight() const { return static_cast<float>(std::max(1, height / ROWS)); }

unsigned int CellGeometry::characterSize() const {
    return static_cast<unsigned int>(2.0f * std::min(cellWidth(), cellHeight()));
}

Vec2 CellGeometry::cellsToPixels(Vec2 cells) const { return Vec2(cellWidth() * cells.x, cellHeight() * cells.y); }

void CellGeometry::layOut(sf::Vector2u window) {
    if (window.x == 0 || window.y == 0) {
        return;
    }
    windowSize = window;
    area = letterbox ? letterboxRect(window, sf::Vector2u(BASE_WIDTH, BASE_HEIGHT))
                     : sf::IntRect(0, 0, static_cast<int>(window.x), static_cast<int>(window.y));
    width = area.width;
    height = area.height;
}

void CellGeometry::fit(sf::RenderWindow& window) {
    layOut(window.getSize());
    // One picture pixel on one window pixel: nothing is magnified or shrunk.
    sf::View view(sf::FloatRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    view.setViewport(fractionOf(windowSize, area));
    window.setView(view);
}

void CellGeometry::reset() {
    width = static_cast<int>(BASE_WIDTH);
    height = static_cast<int>(BASE_HEIGHT);
    area = sf::IntRect(0, 0, width, height);
    windowSize = pictureSize();
}

}  // namespace graphics
}  // namespace qv
