/*
 * Draws one character cell at a time as a black rectangle with a bold glyph over it, each sent
 * straight to the target. The rectangle and the text are members reused by successive calls, so
 * anything a call does not set stays as the previous call left it. That matters for the glyph's
 * fill colour.
 */
#include "support/ReferenceRenderer.h"

#include <algorithm>

#include <quorvane/Geometry.h>

namespace qvtest {

namespace {

bool colorOf(qv::Color color, sf::Color& out) {
    static const sf::Color table[] = {
        sf::Color::Black,  sf::Color::Red,  sf::Color::Green,          sf::Color::Yellow,
        sf::Color::Blue,   sf::Color::Magenta, sf::Color::Cyan,        sf::Color::White,
        sf::Color(255, 255, 255, 55),  sf::Color(255, 255, 255, 105),
        sf::Color(255, 255, 255, 155), sf::Color(255, 255, 255, 175),
    };
    const int value = static_cast<int>(color);
    // A value outside the table leaves out untouched and returns false, which drawChar relies on.
    if (value < 0 || value >= static_cast<int>(sizeof(table) / sizeof(table[0]))) {
        return false;
    }
    out = table[value];
    return true;
}

}  // namespace

ReferenceRenderer::ReferenceRenderer(const sf::Font& font, float width, float height)
    : cellWidth(width), cellHeight(height), text(sf::String(), font, 30) {}

void ReferenceRenderer::drawChar(sf::RenderTarget& target, char ch, qv::Color color, qv::Vec2 position) {
    const qv::Vec2 view = qv::toViewCoords(position);
    const float px = cellWidth * view.x;
    const float py = cellHeight * view.y;

    background.setSize(sf::Vector2f(cellWidth, cellHeight));
    background.setFillColor(sf::Color(0, 0, 0, 255));
    // The background sits off the glyph's origin: a 12 x 25 cell moves it 1.2 pixels left and 5
    // down.
    background.setPosition(px - cellWidth / 10.0f, py + cellHeight / 5.0f);
    target.draw(background, sf::RenderStates::Default);

    text.setString(sf::String(ch));
    text.setStyle(sf::Text::Bold);
    // The smaller side decides: 12 x 25 gives 24, replacing the constructor's 30.
    text.setCharacterSize(static_cast<unsigned int>(2.0f * std::min(cellWidth, cellHeight)));
    sf::Color fill;
    if (colorOf(color, fill)) {
        text.setFillColor(fill);
    }
    text.setPosition(px, py);
    target.draw(text, sf::RenderStates::Default);
}

}  // namespace qvtest
