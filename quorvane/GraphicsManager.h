#ifndef QV_GRAPHICS_MANAGER_H
#define QV_GRAPHICS_MANAGER_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <quorvane/BatchTiles.h>
#include <quorvane/CellGrid.h>
#include <quorvane/Color.h>
#include <quorvane/Justification.h>
#include <quorvane/Manager.h>
#include <quorvane/SubBufferCopy.h>
#include <quorvane/Vec2.h>

namespace qv {

class Frame;

/// Colour of the window behind every frame, and of every cell's background.
inline const sf::Color WINDOW_BACKGROUND_COLOR(0, 0, 0, 255);

/// The part of a window of that size the picture fills, as an sf::View
/// viewport (fractions of the window): the largest rectangle of the picture's
/// shape, in whole pixels, centred, so that bars fill the rest. The whole
/// window when either size is 0.
sf::FloatRect letterboxViewport(sf::Vector2u window, sf::Vector2u picture);

/// The window and its grid of 80 x 30 character cells of 12 x 25 pixels.
/// Cells are batched into one vertex array and drawn at presentFrame. The
/// same vertices in the same order make the same picture, so a frame whose
/// batch equals the one last painted is neither drawn nor swapped: the window
/// keeps showing it.
class GraphicsManager : public Manager {
public:
    /// The one graphics manager.
    static GraphicsManager& instance();
    ~GraphicsManager() override;

    int start() override;
    void stop() override;

    /// Draw a character, or a string placed by justification, in a colour.
    /// Positions are world cells. 0, or -1 without a window.
    ///@{
    int drawChar(char ch, Color color, Vec2 position);
    int drawString(Justification justification, Color color, Vec2 position, const std::string& text);
    ///@}
    /// Draws a sprite frame, around position when centered. 0, or -1 for an
    /// empty frame.
    int drawFrame(bool centered, Color color, Vec2 position, const Frame& frame);
    /// Cells as window pixels.
    Vec2 cellsToPixels(Vec2 cells) const;
    /// Shows what was drawn, then clears the window to black. A frame equal
    /// to the one on the window is not painted again unless invalidate was
    /// called or the repaint interval has passed since the last paint.
    void presentFrame();
    /// Draws what was drawn so far into the window without showing it, for
    /// reading the picture back before presentFrame.
    void flushBatch();

    /// The next frame is painted whole even if it equals the last: what the
    /// window showed may be gone (a size or focus change, a new window), or
    /// something was drawn into the window past the engine.
    void invalidate() {
        repaintNeeded = true;
        backHoldsPicture = false;
    }
    /// An unchanged picture is painted again this often anyway, for a window
    /// uncovered on a desktop that keeps no copy of it. Zero paints every
    /// frame. 500 ms until set.
    ///@{
    void setRepaintInterval(std::chrono::milliseconds interval) { repaintInterval = interval; }
    std::chrono::milliseconds getRepaintInterval() const { return repaintInterval; }
    ///@}
    /// Frames drawn and shown since start; the others were left on the window.
    std::uint64_t paintedFrames() const { return painted; }
    /// Picture pixels painted since start: the whole picture for a frame
    /// painted whole, the changed tiles' for one painted in part.
    std::uint64_t paintedPixels() const { return paintedArea; }
    /// Where the GL driver can show part of a window (Mesa's can), the
    /// window's back buffer keeps the picture and a frame that changed is
    /// painted and shown only in the tiles of the picture where it differs;
    /// the pixels are the same as painting it whole. Off, without the
    /// driver's help, with a repaint interval of zero or while the picture
    /// is scaled to the window, a changed frame is painted whole. On until
    /// set.
    ///@{
    void setPaintChangesOnly(bool on);
    bool getPaintChangesOnly() const { return changesOnly; }
    ///@}
    /// Whether changed frames are painted in part now: asked for, a repaint
    /// interval above zero, a driver that can show part of the window and
    /// the picture at its own size.
    bool paintsChangesOnly() const;

    /// Shows the whole picture in the window at its current size, scaled to
    /// fit and centred between black bars; called when the size changes.
    void fitViewToWindow();
    /// The picture pixel under a window pixel; the same pixel without a window.
    sf::Vector2f windowToPicture(sf::Vector2i pixel) const;

    /// Between the window as start opens it and a borderless one filling the
    /// desktop. The game, its font and its cells carry on. 0, or -1 without
    /// a window.
    int setFullscreen(bool on);
    /// True while the window fills the desktop.
    bool isFullscreen() const { return fullscreen; }
    /// The window's key repeat; kept across the window being made anew for
    /// the fullscreen switch.
    void setKeyRepeatEnabled(bool enabled);

    /// The picture drawn so far, without the bars, read back from the window.
    /// Empty without a window.
    sf::Image capturePicture();
    /// The next presentFrame hands the handler that frame's picture just
    /// before it is shown.
    void requestCapture(std::function<void(const sf::Image&)> handler);
    /// True while a capture waits for the next presentFrame.
    bool captureRequested() const { return static_cast<bool>(captureHandler); }

    /// The font the next start loads; "qv-font.ttf" in the working directory
    /// until set.
    ///@{
    void setFontFile(const std::string& path) { fontFile = path; }
    const std::string& getFontFile() const { return fontFile; }
    ///@}
    /// The window's title, also after a fullscreen switch; "Quorvane" until set.
    ///@{
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const { return windowTitle; }
    ///@}
    /// Off, a window of another shape shows the picture stretched to fill it
    /// instead of whole between black bars; on until set.
    ///@{
    void setLetterbox(bool on);
    bool getLetterbox() const { return letterbox; }
    ///@}

    /// The grid in cells, the picture in pixels, the window (null without
    /// one) and the font it draws with.
    ///@{
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    int getWidthPixels() const { return widthPixels; }
    int getHeightPixels() const { return heightPixels; }
    sf::RenderWindow* getWindow() const { return window.get(); }
    const sf::Font& getFont() const { return font; }
    ///@}

    /// The cells drawn so far in the frame being drawn, and those of the
    /// frame last shown.
    ///@{
    const CellGrid& drawnCells() const { return drawing; }
    const CellGrid& shownCells() const { return shown; }
    ///@}

private:
    GraphicsManager();

    sf::Font font;
    std::string fontFile;
    std::string windowTitle;
    bool letterbox = true;
    std::unique_ptr<sf::RenderWindow> window;
    int widthPixels = 1024;
    int heightPixels = 768;
    int columns = 80;
    int rows = 30;
    CellGrid drawing;
    CellGrid shown;
    bool fullscreen = false;
    bool keyRepeat = true;
    std::function<void(const sf::Image&)> captureHandler;
    bool repaintNeeded = true;
    std::chrono::milliseconds repaintInterval{500};
    std::chrono::steady_clock::time_point lastPaint;
    std::uint64_t painted = 0;
    std::uint64_t paintedArea = 0;

    // Painting in part. The back buffer, never swapped, holds the picture
    // of backTiles' batch when backHoldsPicture; what was painted into it
    // but not yet shown is unshown (picture pixels), or all of it.
    static constexpr int PAINT_TILE = 64;
    bool changesOnly = true;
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
    std::chrono::steady_clock::time_point lastWholeShow;

    // Keeps SFML's per-thread context bookkeeping alive while the window
    // lives; destroyed before the window.
    class ContextHold;
    std::unique_ptr<ContextHold> contextHold;

    // A quad's extent in window pixels.
    struct Rect {
        float left, top, right, bottom;
    };
    // Earlier glyph quads of this frame, listed per tile of one cell's size.
    struct TileEntry {
        int glyph;
        int next;
    };

    // What every window of the game gets, at start and at each switch.
    void setUpWindow();
    float cellWidth() const;
    float cellHeight() const;
    unsigned int characterSize() const;
    bool onWindow(const Rect& rect) const;
    void tileRange(const Rect& rect, int& x0, int& y0, int& x1, int& y1) const;
    void appendQuad(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color);
    void appendBackground(const Rect& rect);
    void appendGlyph(const Rect& rect, float u1, float v1, float u2, float v2);
    void startFrameBatch();
    // Painting in part: the back buffer brought to the batch, then shown.
    void paintChanges();
    bool showChanges(bool whole);
    // Picture pixels as a GL rectangle of the unscaled window (from the
    // bottom left).
    sf::IntRect windowArea(const sf::IntRect& area) const;
    void drawWholeBatch();
    std::uint64_t pictureArea() const;

    // Background and glyph quads of the frame being drawn, in call order,
    // textured from the font page of the glyph size. Reused frame to frame.
    std::vector<sf::Vertex> batch;
    // How much of the batch is on the window already (flushBatch).
    std::size_t flushed = 0;
    // The batch of the picture on the window.
    std::vector<sf::Vertex> paintedBatch;
    // The frame starts black and only glyphs put anything else on it, so a
    // background needs painting only where earlier glyphs of the frame lie.
    std::vector<Rect> glyphRects;
    std::vector<TileEntry> tileEntries;
    std::vector<int> tileHeads;
    int tilesAcross = 0;
    int tilesDown = 0;
    // The glyph colour carries over when a call names no colour of the table.
    sf::Color glyphColor = sf::Color::White;
    Color glyphColorValue = Color::White;
    // Code point of each byte, converted once as sf::String(char) does.
    std::uint32_t codePoints[256] = {};
    bool codePointsReady = false;
};

}  // namespace qv

#endif
