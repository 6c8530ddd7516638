/*
 * Finds which part of a picture changed between two batches of quads. assign() copies a batch and
 * lists, for each square tile of the picture, the quads whose bounding box touches it.
 * differingArea() compares two such grids tile by tile and returns one pixel rectangle around all
 * the tiles that differ. The lists share one array: tile t owns entries from starts[t] up to
 * starts[t + 1].
 */
#include <quorvane/graphics/BatchTiles.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

void BatchTiles::clear() {
    quads.clear();
    width = height = tile = across = down = 0;
    starts.clear();
    entries.clear();
}

// Gives the inclusive range of tiles under the quad's bounding box, or false, with the outputs
// untouched, when it lies off the picture. In a picture 96 wide with tiles of 16, a quad from 20
// to 96 covers columns 1 to 5: 96 / 16 is 6, held to the last column.
bool BatchTiles::tileRange(std::size_t quad, int& x0, int& y0, int& x1, int& y1) const {
    const sf::Vertex* corner = quads.data() + quad * VERTICES_PER_QUAD;
    float left = corner[0].position.x;
    float right = left;
    float top = corner[0].position.y;
    float bottom = top;
    for (std::size_t i = 1; i < VERTICES_PER_QUAD; ++i) {
        left = std::min(left, corner[i].position.x);
        right = std::max(right, corner[i].position.x);
        top = std::min(top, corner[i].position.y);
        bottom = std::max(bottom, corner[i].position.y);
    }
    // Written so that NaN reads as off the picture.
    if (!(right > 0.0f && left < static_cast<float>(width) && bottom > 0.0f && top < static_cast<float>(height))) {
        return false;
    }
    const float size = static_cast<float>(tile);
    x0 = static_cast<int>(std::max(left, 0.0f) / size);
    y0 = static_cast<int>(std::max(top, 0.0f) / size);
    x1 = std::min(across - 1, static_cast<int>(std::min(right, static_cast<float>(width)) / size));
    y1 = std::min(down - 1, static_cast<int>(std::min(bottom, static_cast<float>(height)) / size));
    return true;
}

void BatchTiles::assign(const std::vector<sf::Vertex>& batch, int widthPixels, int heightPixels, int tileSize) {
    const std::size_t count = batch.size() / VERTICES_PER_QUAD;
    // Vertices left over after the last whole quad are dropped.
    quads.assign(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count * VERTICES_PER_QUAD));
    width = std::max(0, widthPixels);
    height = std::max(0, heightPixels);
    tile = std::max(1, tileSize);
    // Rounded up, so a partial tile covers the rest: 100 pixels in tiles of 16 make 7.
    across = (width + tile - 1) / tile;
    down = (height + tile - 1) / tile;
    const std::size_t tiles = static_cast<std::size_t>(across) * static_cast<std::size_t>(down);

    // Counted first, then placed: one array for all the lists.
    starts.assign(tiles + 1, 0);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t quad = 0; quad < count; ++quad) {
        if (!tileRange(quad, x0, y0, x1, y1)) {
            continue;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Counted one slot ahead, so that the running sum below turns counts into starts:
                // 2, 0 and 3 quads become 0, 2, 2, 5.
                ++starts[static_cast<std::size_t>(y * across + x) + 1];
            }
        }
    }
    for (std::size_t t = 0; t < tiles; ++t) {
        starts[t + 1] += starts[t];
    }
    entries.resize(starts[tiles]);
    // The next free entry of each tile. Quads are placed in batch order, so each list keeps the
    // order of drawing.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t quad = 0; quad < count; ++quad) {
        if (!tileRange(quad, x0, y0, x1, y1)) {
            continue;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                entries[next[static_cast<std::size_t>(y * across + x)]++] = quad;
            }
        }
    }
}

// Both sides must have the same grid, which differingArea checks first. Lists are compared in
// order, so the same quads drawn in another order count as a difference.
bool BatchTiles::tileDiffers(const BatchTiles& other, std::size_t t) const {
    const std::size_t n = starts[t + 1] - starts[t];
    if (n != other.starts[t + 1] - other.starts[t]) {
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const sf::Vertex* mine = quads.data() + entries[starts[t] + i] * VERTICES_PER_QUAD;
        const sf::Vertex* theirs = other.quads.data() + other.entries[other.starts[t] + i] * VERTICES_PER_QUAD;
        // sf::Vertex has no padding (GraphicsManager checks), so bytes compare exactly.
        if (std::memcmp(mine, theirs, VERTICES_PER_QUAD * sizeof(sf::Vertex)) != 0) {
            return true;
        }
    }
    return false;
}

sf::IntRect BatchTiles::differingArea(const BatchTiles& other) const {
    // Grids that do not match cannot be compared by tile, so the larger extent of both counts as
    // changed.
    if (width != other.width || height != other.height || tile != other.tile || starts.empty()) {
        return sf::IntRect(0, 0, std::max(width, other.width), std::max(height, other.height));
    }
    // Starts inside out, so the first differing tile sets all four sides; right stays -1 when none
    // differs.
    int left = across, top = down, right = -1, bottom = -1;
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x) {
            if (tileDiffers(other, static_cast<std::size_t>(y * across + x))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return sf::IntRect();
    }
    const int x = left * tile;
    const int y = top * tile;
    // Cut at the picture's edge: in a width of 100, column 6 of 16-pixel tiles starts at 96 and is
    // 4 wide.
    return sf::IntRect(x, y, std::min(width, (right + 1) * tile) - x, std::min(height, (bottom + 1) * tile) - y);
}

}  // namespace qv
