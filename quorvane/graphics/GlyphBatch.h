#ifndef QV_GRAPHICS_GLYPH_BATCH_H
#define QV_GRAPHICS_GLYPH_BATCH_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <quorvane/Vec2.h>

namespace qv {
namespace graphics {

class CellGeometry;

/// One frame's cells as one vertex batch: each cell's background quad, then
/// its glyph quad, in call order, textured from the font page of the glyph
/// size, laid out as sf::Text lays out a bold character. The frame starts
/// black, so a background is only batched over the earlier glyphs it covers.
class GlyphBatch {
public:
    /// Vertices of a full screen of cells with their backgrounds.
    static constexpr std::size_t TYPICAL_VERTICES = 6 * 2 * 86 * 31;

    GlyphBatch();

    /// Lays cells out for the font and the geometry's cells and picture,
    /// from the next cell on; the batch is emptied when the layout changes.
    void layOut(const sf::Font& font, const CellGeometry& geometry);
    /// Empty, for the next frame.
    void clear();
    /// A cell at its origin in picture pixels: its background, an opaque
    /// black cell a tenth of a cell left of and a fifth below the origin,
    /// and its glyph in that colour. Quads off the picture are left out.
    void addCell(char ch, sf::Color glyphColor, Vec2 origin);

    /// The batch so far.
    const std::vector<sf::Vertex>& vertices() const { return batch; }
    /// The font page its texture coordinates are in pixels of, or null
    /// before layOut.
    const sf::Texture* page() const;

private:
    // A quad's extent in picture pixels.
    struct Rect {
        float left, top, right, bottom;
    };
    // Earlier glyph quads of the frame, listed per slot of one cell's size.
    struct SlotEntry {
        int glyph;
        int next;
    };

    bool onPicture(const Rect& rect) const;
    void slotRange(const Rect& rect, int& x0, int& y0, int& x1, int& y1) const;
    void appendQuad(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color);
    void appendBackground(const Rect& rect);
    void appendGlyph(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color);

    const sf::Font* font = nullptr;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    unsigned int characterSize = 0;
    float pictureWidth = 0.0f;
    float pictureHeight = 0.0f;

    std::vector<sf::Vertex> batch;
    std::vector<Rect> glyphRects;
    std::vector<SlotEntry> slotEntries;
    std::vector<int> slotHeads;
    int slotsAcross = 0;
    int slotsDown = 0;
    // Code point of each byte, converted once as sf::String(char) does.
    std::uint32_t codePoints[256] = {};
};

}  // namespace graphics
}  // namespace qv

#endif
