#ifndef QV_GRAPHICS_CELL_GEOMETRY_H
#define QV_GRAPHICS_CELL_GEOMETRY_H

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>

#include <quorvane/Vec2.h>

namespace qv {
namespace graphics {

/// The part of a window of that size the picture fills, as an sf::View
/// viewport (fractions of the window): the largest rectangle of the picture's
/// shape, in whole pixels, centred, so that bars fill the rest. The whole
/// window when either size is 0.
sf::FloatRect letterboxViewport(sf::Vector2u window, sf::Vector2u picture);
/// The same rectangle in window pixels.
sf::IntRect letterboxRect(sf::Vector2u window, sf::Vector2u picture);

/// Where the grid lies. The picture is drawn at the window's own size, never
/// scaled: it is the largest rectangle of 1024 x 768's shape in the window,
/// centred in whole pixels between black bars (or the whole window without
/// the letterbox), and a cell is a whole number of its pixels, 1/80 of its
/// width by 1/30 of its height rounded down, as 12 x 25 at 1024 x 768.
/// Glyphs are rasterised at twice the cell's smaller side.
class CellGeometry {
public:
    /// The grid in cells.
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 30;
    /// The picture's shape, and its size before there is a window.
    static constexpr unsigned BASE_WIDTH = 1024;
    static constexpr unsigned BASE_HEIGHT = 768;

    /// The picture in pixels.
    ///@{
    int widthPixels() const { return width; }
    int heightPixels() const { return height; }
    sf::Vector2u pictureSize() const;
    ///@}
    /// A cell in whole picture pixels.
    ///@{
    float cellWidth() const;
    float cellHeight() const;
    ///@}
    /// Glyphs are rasterised at twice the cell's smaller side.
    unsigned int characterSize() const;
    /// Cells as picture pixels.
    Vec2 cellsToPixels(Vec2 cells) const;

    /// Whether a window of another shape shows the picture between black
    /// bars (on) or stretched over it.
    ///@{
    void setLetterbox(bool on) { letterbox = on; }
    bool getLetterbox() const { return letterbox; }
    ///@}

    /// Lays the picture out in a window of that size; one of size 0 keeps
    /// the picture as it was.
    void layOut(sf::Vector2u window);
    /// The picture's rectangle in the window's pixels, as last laid out.
    sf::IntRect pictureRect() const { return area; }
    /// Lays the picture out in the window at its current size and gives the
    /// window the view that draws picture pixels onto window pixels there.
    void fit(sf::RenderWindow& window);
    /// The picture of 1024 x 768 again, as before any window.
    void reset();

private:
    int width = static_cast<int>(BASE_WIDTH);
    int height = static_cast<int>(BASE_HEIGHT);
    sf::IntRect area{0, 0, static_cast<int>(BASE_WIDTH), static_cast<int>(BASE_HEIGHT)};
    sf::Vector2u windowSize{BASE_WIDTH, BASE_HEIGHT};
    bool letterbox = true;
};

}  // namespace graphics
}  // namespace qv

#endif
