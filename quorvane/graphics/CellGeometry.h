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

/// Where the grid lies: the picture's size in pixels, the cells' size in it,
/// the size glyphs are rasterised at, and where the picture sits in the
/// window (between black bars, or stretched over it without the letterbox).
class CellGeometry {
public:
    /// The grid in cells.
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 30;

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

    /// Gives the window the view that shows the picture in it at its
    /// current size.
    void fit(sf::RenderWindow& window) const;

private:
    int width = 1024;
    int height = 768;
    bool letterbox = true;
};

}  // namespace graphics
}  // namespace qv

#endif
