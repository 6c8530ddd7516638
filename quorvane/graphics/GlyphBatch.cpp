/*
 * Turns a frame's characters into one list of textured triangles and keeps a grid of cell-sized
 * slots recording which glyph quads lie where. layOut must run first, since addCell does nothing
 * without a font. addCell sends the background ahead of the glyph: the background searches the
 * slots for earlier glyphs and shrinks to what it covers of them, and the glyph then enters itself
 * in the slots it touches. clear drops the quads and slot lists but keeps font and layout, so the
 * next frame can start at once.
 */
#include <quorvane/graphics/GlyphBatch.h>

#include <algorithm>
#include <cmath>

#include <SFML/System/String.hpp>

#include <quorvane/GraphicsManager.h>
#include <quorvane/graphics/CellGeometry.h>

namespace qv {
namespace graphics {

GlyphBatch::GlyphBatch() {
    // The cast makes bytes from 128 up negative where char is signed; addCell indexes through
    // unsigned char, so both sides agree on the entry.
    for (int byte = 0; byte < 256; ++byte) {
        const sf::String text(static_cast<char>(byte));
        codePoints[byte] = text.isEmpty() ? 0u : text[0];
    }
}

void GlyphBatch::layOut(const sf::Font& newFont, const CellGeometry& geometry) {
    // Fonts are compared by address. The glyph size needs no test of its own, because it follows
    // from the cell's width and height.
    if (font == &newFont && cellWidth == geometry.cellWidth() && cellHeight == geometry.cellHeight() &&
        pictureWidth == static_cast<float>(geometry.widthPixels()) &&
        pictureHeight == static_cast<float>(geometry.heightPixels())) {
        // The same layout: what this frame drew so far stays.
        return;
    }
    // Only the pointer is kept, so the font must outlive its use here.
    font = &newFont;
    cellWidth = geometry.cellWidth();
    cellHeight = geometry.cellHeight();
    characterSize = geometry.characterSize();
    pictureWidth = static_cast<float>(geometry.widthPixels());
    pictureHeight = static_cast<float>(geometry.heightPixels());
    // Rounded up so that the strip past the last whole cell has slots too: 1024 / 12 gives 86
    // across and 768 / 25 gives 31 down.
    slotsAcross = static_cast<int>(std::ceil(pictureWidth / cellWidth));
    slotsDown = static_cast<int>(std::ceil(pictureHeight / cellHeight));
    slotHeads.assign(static_cast<std::size_t>(slotsAcross) * static_cast<std::size_t>(slotsDown), -1);
    batch.reserve(TYPICAL_VERTICES);
    glyphRects.reserve(TYPICAL_VERTICES / 6);
    slotEntries.reserve(4 * TYPICAL_VERTICES / 6);
    batch.clear();
    glyphRects.clear();
    slotEntries.clear();
}

void GlyphBatch::clear() {
    batch.clear();
    // A slot head leaves -1 only when a glyph is listed, so without glyphs the refill can be
    // skipped. Otherwise the heads must be reset along with slotEntries, or they would index
    // entries that are gone.
    if (!glyphRects.empty()) {
        std::fill(slotHeads.begin(), slotHeads.end(), -1);
    }
    glyphRects.clear();
    slotEntries.clear();
}

const sf::Texture* GlyphBatch::page() const { return font != nullptr ? &font->getTexture(characterSize) : nullptr; }

bool GlyphBatch::onPicture(const Rect& rect) const {
    // Written so that NaN reads as off the picture.
    return rect.right > 0.0f && rect.left < pictureWidth && rect.bottom > 0.0f && rect.top < pictureHeight;
}

void GlyphBatch::slotRange(const Rect& rect, int& x0, int& y0, int& x1, int& y1) const {
    // rect is on the picture, so the clamped values convert safely.
    x0 = static_cast<int>(std::max(rect.left, 0.0f) / cellWidth);
    y0 = static_cast<int>(std::max(rect.top, 0.0f) / cellHeight);
    // Both ends of the range are inclusive. With 12 pixel cells, a rect from 22.8 to 34.8 spans
    // slots 1 to 2. A picture 960 wide has slots 0 to 79, yet its right edge divides to 80, hence
    // the cap.
    x1 = std::min(slotsAcross - 1, static_cast<int>(std::min(rect.right, pictureWidth) / cellWidth));
    y1 = std::min(slotsDown - 1, static_cast<int>(std::min(rect.bottom, pictureHeight) / cellHeight));
}

void GlyphBatch::appendQuad(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color) {
    // Two triangles, wound as sf::Text winds its glyph quads.
    batch.emplace_back(sf::Vector2f(rect.left, rect.top), color, sf::Vector2f(u1, v1));
    batch.emplace_back(sf::Vector2f(rect.right, rect.top), color, sf::Vector2f(u2, v1));
    batch.emplace_back(sf::Vector2f(rect.left, rect.bottom), color, sf::Vector2f(u1, v2));
    batch.emplace_back(sf::Vector2f(rect.left, rect.bottom), color, sf::Vector2f(u1, v2));
    batch.emplace_back(sf::Vector2f(rect.right, rect.top), color, sf::Vector2f(u2, v1));
    batch.emplace_back(sf::Vector2f(rect.right, rect.bottom), color, sf::Vector2f(u2, v2));
}

void GlyphBatch::appendBackground(const Rect& rect) {
    if (!onPicture(rect)) {
        return;
    }
    // Painting black on the black frame changes nothing: paint only the
    // part of the cell that covers earlier glyphs. Each edge of the part is
    // an edge of the cell or of a glyph, so it covers exactly the pixels of
    // the cell that those glyphs may have touched.
    Rect covered{rect.right, rect.bottom, rect.left, rect.top};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    slotRange(rect, x0, y0, x1, y1);
    for (int sy = y0; sy <= y1; ++sy) {
        for (int sx = x0; sx <= x1; ++sx) {
            for (int entry = slotHeads[static_cast<std::size_t>(sy * slotsAcross + sx)]; entry >= 0;
                 entry = slotEntries[static_cast<std::size_t>(entry)].next) {
                const Rect& glyph = glyphRects[static_cast<std::size_t>(slotEntries[static_cast<std::size_t>(entry)].glyph)];
                const Rect part{std::max(rect.left, glyph.left), std::max(rect.top, glyph.top),
                                std::min(rect.right, glyph.right), std::min(rect.bottom, glyph.bottom)};
                // Sharing a slot does not mean overlapping, so the parts are tested. A glyph
                // listed in several slots is met more than once, which leaves the minimum and
                // maximum unchanged.
                if (part.left < part.right && part.top < part.bottom) {
                    covered.left = std::min(covered.left, part.left);
                    covered.top = std::min(covered.top, part.top);
                    covered.right = std::max(covered.right, part.right);
                    covered.bottom = std::max(covered.bottom, part.bottom);
                }
            }
        }
    }
    // The rectangle started inside out, so it fails this test when no glyph overlapped, and no
    // quad is added.
    if (covered.left < covered.right && covered.top < covered.bottom) {
        // Texel (1, 1) of the page is in its opaque white block.
        appendQuad(covered, 1.0f, 1.0f, 1.0f, 1.0f, WINDOW_BACKGROUND_COLOR);
    }
}

void GlyphBatch::appendGlyph(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color) {
    if (!onPicture(rect)) {
        return;
    }
    appendQuad(rect, u1, v1, u2, v2, color);
    const int glyph = static_cast<int>(glyphRects.size());
    glyphRects.push_back(rect);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    slotRange(rect, x0, y0, x1, y1);
    for (int sy = y0; sy <= y1; ++sy) {
        for (int sx = x0; sx <= x1; ++sx) {
            int& head = slotHeads[static_cast<std::size_t>(sy * slotsAcross + sx)];
            // The new entry goes in front and points to the former head, with -1 ending the chain.
            // The head reference stays valid because only slotEntries grows.
            slotEntries.push_back(SlotEntry{glyph, head});
            head = static_cast<int>(slotEntries.size()) - 1;
        }
    }
}

void GlyphBatch::addCell(char ch, sf::Color glyphColor, Vec2 origin) {
    if (font == nullptr) {
        return;
    }
    const float px = origin.x;
    const float py = origin.y;
    const float left = px - cellWidth / 10.0f;
    const float top = py + cellHeight / 5.0f;
    // With 12 x 25 cells, an origin of (24, 50) gives a background from (22.8, 55) to (34.8, 80).
    // It precedes the cell's own glyph, so it can only black out glyphs added before.
    appendBackground(Rect{left, top, left + cellWidth, top + cellHeight});

    // The quad and texture rect of a glyph are its own grown by a pixel on
    // each side, as sf::Text makes them.
    const std::uint32_t codePoint = codePoints[static_cast<unsigned char>(ch)];
    // Blanks stop here, after the background, so a space still erases what lay beneath it.
    if (codePoint == U' ' || codePoint == U'\t' || codePoint == U'\n' || codePoint == U'\r') {
        return;
    }
    const sf::Glyph& glyph = font->getGlyph(codePoint, characterSize, true);
    // For 12 x 25 cells the glyph size is 24, so an origin at y 50 puts the baseline at 74; a
    // glyph whose bounds.top is -17 then starts at 56, padding included.
    const float baseline = py + static_cast<float>(characterSize);
    const float padding = 1.0f;
    const Rect quad{px + glyph.bounds.left - padding, baseline + glyph.bounds.top - padding,
                    px + glyph.bounds.left + glyph.bounds.width + padding,
                    baseline + glyph.bounds.top + glyph.bounds.height + padding};
    appendGlyph(quad, static_cast<float>(glyph.textureRect.left) - padding,
                static_cast<float>(glyph.textureRect.top) - padding,
                static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding,
                static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding, glyphColor);
}

}  // namespace graphics
}  // namespace qv
