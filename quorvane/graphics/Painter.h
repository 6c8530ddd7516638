#ifndef QV_GRAPHICS_PAINTER_H
#define QV_GRAPHICS_PAINTER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <quorvane/graphics/BatchTiles.h>
#include <quorvane/graphics/SubBufferCopy.h>

namespace qv {
namespace platform {
class Clock;
}
namespace graphics {

class CellGeometry;
class GlyphBatch;

/// Puts a frame's batch on the window and shows it, in one of three ways:
/// left (the batch equals the picture on the window: nothing is drawn or
/// shown), painted in part (the back buffer keeps the picture; only the
/// tiles where the batch differs are painted and shown, pixel for pixel
/// what painting whole gives) or painted whole and swapped. It decides
/// which, and owns everything that decision reads.
class Painter {
public:
    Painter(const GlyphBatch& batch, const CellGeometry& geometry);

    /// A new window (or its context made anew), or null when it is gone:
    /// nothing it showed is known any more.
    void attach(sf::RenderWindow* window);

    /// The next frame is painted and shown whole even if it is unchanged.
    void invalidate();
    /// An unchanged picture is shown again this often anyway; zero paints
    /// every frame whole.
    ///@{
    void setRepaintInterval(std::chrono::milliseconds interval) { repaintInterval = interval; }
    std::chrono::milliseconds getRepaintInterval() const { return repaintInterval; }
    ///@}
    /// The clock the repaint interval runs on; null is the system's.
    void setClock(platform::Clock* clock);
    /// Whether changed frames may be painted in part, and whether they are.
    ///@{
    void setPaintChangesOnly(bool on) { changesOnly = on; }
    bool getPaintChangesOnly() const { return changesOnly; }
    bool paintsChangesOnly() const;
    ///@}

    /// Draws the batch so far into the window without showing it.
    void flush();
    /// Puts the frame's batch on the window as it must be shown, and shows it.
    void present();
    /// The batch was emptied for a new frame: none of it is drawn.
    void batchCleared() { flushed = 0; }

    /// Frames drawn and shown, and picture pixels painted, since attach.
    ///@{
    std::uint64_t paintedFrames() const { return painted; }
    std::uint64_t paintedPixels() const { return paintedArea; }
    ///@}

private:
    // Painting in part: the back buffer brought to the batch, then shown.
    void paintChanges();
    bool showChanges(bool whole);
    // Picture pixels as a GL rectangle of the window (from the bottom left).
    sf::IntRect windowArea(const sf::IntRect& area) const;
    void drawWholeBatch();
    std::uint64_t pictureArea() const;
    long long now() const;

    static constexpr int PAINT_TILE = 64;

    const GlyphBatch& batch;
    const CellGeometry& geometry;
    sf::RenderWindow* window = nullptr;
    platform::Clock* clock;

    bool changesOnly = true;
    std::chrono::milliseconds repaintInterval{500};
    bool repaintNeeded = true;
    long long lastPaint = 0;
    std::uint64_t painted = 0;
    std::uint64_t paintedArea = 0;
    // How much of the batch is in the back buffer already (flush).
    std::size_t flushed = 0;
    // The batch of the picture on the window, painted whole.
    std::vector<sf::Vertex> paintedBatch;

    // Painting in part. The back buffer, never swapped, holds the picture
    // of backTiles' batch when backHoldsPicture; what was painted into it
    // but not yet shown is unshown (picture pixels), or all of it.
    platform::SubBufferCopy subBufferCopy;
    BatchTiles backTiles;
    BatchTiles nextTiles;
    bool backHoldsPicture = false;
    // Painting in part left something in the back buffer: painting whole,
    // which starts on black, clears it first.
    bool backPainted = false;
    // The font page's size when the back buffer was painted: texture
    // coordinates are scaled by it.
    sf::Vector2u backPageSize;
    sf::IntRect unshown;
    bool unshownWhole = false;
    // The window's size when its buffers were last swapped: the GL driver
    // sizes its buffers anew only then, and a part shown past their end
    // is an X error.
    sf::Vector2u swappedSize;
    // A picture shown in part is not the one the whole painting compares with.
    bool shownInPart = false;
    long long lastWholeShow = 0;
};

}  // namespace graphics
}  // namespace qv

#endif
