#ifndef QV_BATCH_TILES_H
#define QV_BATCH_TILES_H

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace qv {

/// A batch of quads (six vertices each, as GraphicsManager draws them) with
/// the quads listed per square tile of the picture, in the batch's order.
/// Over the same cleared picture a tile's pixels depend only on the quads
/// that touch it, in their order: two batches whose lists of a tile are
/// equal paint that tile alike, so only the other tiles need painting anew.
class BatchTiles {
public:
    /// Two triangles a quad.
    static constexpr std::size_t VERTICES_PER_QUAD = 6;

    /// Copies the batch and lists its quads for a picture of the given size
    /// in pixels, cut into tiles tileSize pixels square. Vertices past the
    /// last whole quad are left out.
    void assign(const std::vector<sf::Vertex>& batch, int widthPixels, int heightPixels, int tileSize);

    /// Empty: no quads, no picture size; differs from any assigned batch.
    void clear();

    /// The batch as assigned, whole quads only.
    const std::vector<sf::Vertex>& vertices() const { return quads; }

    /// The smallest rectangle, in picture pixels, holding every tile where
    /// this batch and other list different quads or the same quads in
    /// another order; empty (width 0) when there is none. The whole picture
    /// when the two were assigned for different sizes or tiles.
    sf::IntRect differingArea(const BatchTiles& other) const;

private:
    // The tiles a quad's bounds touch; false when it lies off the picture.
    bool tileRange(std::size_t quad, int& x0, int& y0, int& x1, int& y1) const;
    bool tileDiffers(const BatchTiles& other, std::size_t tile) const;

    std::vector<sf::Vertex> quads;
    int width = 0;
    int height = 0;
    int tile = 0;
    int across = 0;
    int down = 0;
    // Tile t lists entries[starts[t] .. starts[t + 1]), quad numbers.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> entries;
};

}  // namespace qv

#endif
