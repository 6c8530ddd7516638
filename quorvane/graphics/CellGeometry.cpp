#include <quorvane/graphics/CellGeometry.h>

#include <algorithm>

namespace qv {
namespace graphics {

sf::FloatRect letterboxViewport(sf::Vector2u window, sf::Vector2u picture) {
    if (window.x == 0 || window.y == 0 || picture.x == 0 || picture.y == 0) {
        return sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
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
    const unsigned long long left = (windowWidth - width) / 2;
    const unsigned long long top = (windowHeight - height) / 2;
    const auto fraction = [](unsigned long long part, unsigned long long whole) {
        return static_cast<float>(part) / static_cast<float>(whole);
    };
    return sf::FloatRect(fraction(left, windowWidth), fraction(top, windowHeight), fraction(width, windowWidth),
                         fraction(height, windowHeight));
}

sf::Vector2u CellGeometry::pictureSize() const {
    return sf::Vector2u(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

float CellGeometry::cellWidth() const { return static_cast<float>(width / COLUMNS); }

float CellGeometry::cellHeight() const { return static_cast<float>(height / ROWS); }

unsigned int CellGeometry::characterSize() const {
    return static_cast<unsigned int>(2.0f * std::min(cellWidth(), cellHeight()));
}

Vec2 CellGeometry::cellsToPixels(Vec2 cells) const { return Vec2(cellWidth() * cells.x, cellHeight() * cells.y); }

void CellGeometry::fit(sf::RenderWindow& window) const {
    sf::View view(sf::FloatRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    if (letterbox) {
        view.setViewport(letterboxViewport(window.getSize(), pictureSize()));
    }
    window.setView(view);
}

}  // namespace graphics
}  // namespace qv
