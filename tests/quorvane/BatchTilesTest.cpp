/*
 * Checks how two batches of vertices are compared tile by tile, giving one rectangle that holds
 * the tiles where they would paint differently. The helpers build batches out of quads, and
 * differing() assigns two of them to BatchTiles objects of the same size and compares them in both
 * directions. The cases change one batch in a known place and expect the rectangle in whole tiles,
 * cut at the picture's edge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <quorvane/graphics/BatchTiles.h>

namespace {

using qv::BatchTiles;

// A 256 x 128 picture in tiles of 64: four across, two down.
constexpr int WIDTH = 256;
constexpr int HEIGHT = 128;
constexpr int TILE = 64;

// Adds six vertices: two triangles that share the diagonal from top right to bottom left. Quad n
// of a batch therefore starts at vertex 6 * n, which the tests rely on when they change vertices
// by index. The texture coordinates simply repeat the position.
void quad(std::vector<sf::Vertex>& batch, float left, float top, float right, float bottom,
          sf::Color color = sf::Color::White) {
    for (const sf::Vector2f corner : {sf::Vector2f(left, top), sf::Vector2f(right, top), sf::Vector2f(left, bottom),
                                      sf::Vector2f(left, bottom), sf::Vector2f(right, top),
                                      sf::Vector2f(right, bottom)}) {
        batch.emplace_back(corner, color, corner);
    }
}

// Two quads far apart and one across the line between the top two tiles on
// the left.
std::vector<sf::Vertex> scene() {
    std::vector<sf::Vertex> batch;
    // By tile: this quad lies in the one at (0, 0), the second in the one at (192, 64), and the
    // third, from x = 60 to 70, crosses x = 64 and so counts in both (0, 0) and (64, 0).
    quad(batch, 10, 10, 20, 30);
    quad(batch, 200, 80, 210, 100);
    quad(batch, 60, 20, 70, 40);
    return batch;
}

sf::IntRect differing(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b) {
    BatchTiles first;
    BatchTiles second;
    first.assign(a, WIDTH, HEIGHT, TILE);
    second.assign(b, WIDTH, HEIGHT, TILE);
    const sf::IntRect one = first.differingArea(second);
    // Which batch is the old one must not matter, so each case is checked in both directions.
    EXPECT_EQ(one, second.differingArea(first)) << "not the same both ways";
    return one;
}

TEST(BatchTiles, TheAreaHoldsEveryTileWhoseQuadsDiffer) {
    struct Case {
        const char* what;
        std::function<void(std::vector<sf::Vertex>&)> change;
        sf::IntRect area;
    };
    // An empty rectangle means no tile differs, even where the vertices do: a quad wholly outside
    // the picture touches no tile, and a lone vertex after the last full six is no quad. Vertex 7
    // is the second corner of the second quad, hence the tile at (192, 64).
    const Case cases[] = {
        {"nothing", [](std::vector<sf::Vertex>&) {}, sf::IntRect()},
        {"a colour, in the tile of the first quad",
         [](std::vector<sf::Vertex>& b) { b[0].color = sf::Color::Red; }, sf::IntRect(0, 0, 64, 64)},
        {"a texture coordinate", [](std::vector<sf::Vertex>& b) { b[7].texCoords.x += 0.5f; },
         sf::IntRect(192, 64, 64, 64)},
        {"the quad across two tiles moved", [](std::vector<sf::Vertex>& b) {
             // Vertices 12 to 17 are the third quad. Moved down by one it still lies in the top
             // row, so just its two tiles differ: 128 wide, 64 high.
             for (std::size_t i = 12; i < 18; ++i) b[i].position.y += 1.0f;
         },
         sf::IntRect(0, 0, 128, 64)},
        {"the two far quads: the rectangle holding both",
         [](std::vector<sf::Vertex>& b) {
             // The tiles (0, 0) and (192, 64) differ, and one rectangle around both covers all of
             // the 256 x 128 picture, unchanged tiles between them included.
             b[0].color = sf::Color::Red;
             b[6].color = sf::Color::Red;
         },
         sf::IntRect(0, 0, 256, 128)},
        {"a quad more", [](std::vector<sf::Vertex>& b) { quad(b, 130, 70, 140, 80); }, sf::IntRect(128, 64, 64, 64)},
        {"a quad more, off the picture", [](std::vector<sf::Vertex>& b) { quad(b, 300, 10, 310, 20); },
         sf::IntRect()},
        {"a quad more, reaching in from outside", [](std::vector<sf::Vertex>& b) { quad(b, -20, 100, 5, 140); },
         sf::IntRect(0, 64, 64, 64)},
        {"vertices short of a quad", [](std::vector<sf::Vertex>& b) { b.push_back(b[0]); }, sf::IntRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<sf::Vertex> changed = scene();
        c.change(changed);
        EXPECT_EQ(differing(scene(), changed), c.area);
    }
}

TEST(BatchTiles, OrderCountsOnlyWhereQuadsShareATile) {
    // Overlapping quads drawn the other way round paint the overlap
    // differently; quads in tiles of their own do not.
    std::vector<sf::Vertex> overlapping;
    quad(overlapping, 10, 10, 30, 30, sf::Color::Red);
    quad(overlapping, 20, 20, 40, 40, sf::Color::Blue);
    quad(overlapping, 200, 80, 210, 100);
    // Exchanges the first two quads, vertices 0 to 5 and 6 to 11, and keeps the third last. Both
    // lie in the tile at (0, 0), so that tile differs although the set of quads is the same.
    std::vector<sf::Vertex> swapped(overlapping.begin() + 6, overlapping.begin() + 12);
    swapped.insert(swapped.end(), overlapping.begin(), overlapping.begin() + 6);
    swapped.insert(swapped.end(), overlapping.begin() + 12, overlapping.end());
    EXPECT_EQ(differing(overlapping, swapped), sf::IntRect(0, 0, 64, 64));

    std::vector<sf::Vertex> apart(overlapping.begin(), overlapping.begin() + 6);
    std::vector<sf::Vertex> far(overlapping.begin() + 12, overlapping.end());
    // The same two quads in either order, one in the tile at (0, 0) and one at (192, 64): each
    // tile sees its one quad unchanged, so nothing differs.
    std::vector<sf::Vertex> one = apart;
    one.insert(one.end(), far.begin(), far.end());
    std::vector<sf::Vertex> other = far;
    other.insert(other.end(), apart.begin(), apart.end());
    EXPECT_EQ(differing(one, other), sf::IntRect());
}

TEST(BatchTiles, AnotherSizeOrNothingAssignedDiffersEverywhere) {
    BatchTiles small;
    BatchTiles large;
    BatchTiles empty;
    small.assign(scene(), WIDTH, HEIGHT, TILE);
    large.assign(scene(), 2 * WIDTH, HEIGHT, TILE);
    // With unequal sizes no tile is compared; the area covers the larger picture, here 512 x 128,
    // though the quads are the same.
    EXPECT_EQ(small.differingArea(large), sf::IntRect(0, 0, 2 * WIDTH, HEIGHT));
    EXPECT_EQ(small.differingArea(empty), sf::IntRect(0, 0, WIDTH, HEIGHT));
    // An edge tile is cut at the picture's edge.
    BatchTiles odd;
    BatchTiles oddChanged;
    std::vector<sf::Vertex> corner;
    quad(corner, 240, 90, 250, 99);
    // In 250 x 100 the last column starts at 192 and the last row at 64, which leaves a tile of 58
    // x 36.
    odd.assign({}, 250, 100, TILE);
    oddChanged.assign(corner, 250, 100, TILE);
    EXPECT_EQ(odd.differingArea(oddChanged), sf::IntRect(192, 64, 58, 36));
    // Clearing also forgets the size: the object then equals one that was never assigned.
    small.clear();
    EXPECT_TRUE(small.vertices().empty());
    EXPECT_EQ(small.differingArea(empty), sf::IntRect());
}

}  // namespace
