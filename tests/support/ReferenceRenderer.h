#ifndef QV_TEST_REFERENCE_RENDERER_H
#define QV_TEST_REFERENCE_RENDERER_H

#include <SFML/Graphics.hpp>

#include <quorvane/Color.h>
#include <quorvane/Vec2.h>

namespace qvtest {

// The straightforward way to draw a cell, kept to check the engine's batch
// against: one shared rectangle and one shared text, two draw calls per
// cell, straight into the target. Same positions, sizes and colours as the
// engine's drawChar, including the carried-over glyph colour.
class ReferenceRenderer {
public:
    // Cells of that many pixels, as at 1024 x 768 unless given.
    explicit ReferenceRenderer(const sf::Font& font, float cellWidth = 12.0f, float cellHeight = 25.0f);

    // position is a world position in cells.
    void drawChar(sf::RenderTarget& target, char ch, qv::Color color, qv::Vec2 position);

private:
    float cellWidth;
    float cellHeight;
    sf::RectangleShape background;
    sf::Text text;
};

}  // namespace qvtest

#endif
