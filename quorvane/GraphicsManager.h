#ifndef QV_GRAPHICS_MANAGER_H
#define QV_GRAPHICS_MANAGER_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <quorvane/CellGrid.h>
#include <quorvane/Color.h>
#include <quorvane/Justification.h>
#include <quorvane/Manager.h>
#include <quorvane/Vec2.h>

namespace qv {

class Frame;
namespace platform {
class Clock;
}

/// Colour of the window behind every frame, and of every cell's background.
inline const sf::Color WINDOW_BACKGROUND_COLOR(0, 0, 0, 255);

/// The window and its grid of 80 x 30 character cells, drawn at the
/// window's own size: 12 x 25 pixels a cell in a 1024 x 768 window, larger in
/// a larger one, the picture centred between black bars.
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
    void invalidate();
    /// An unchanged picture is painted again this often anyway, for a window
    /// uncovered on a desktop that keeps no copy of it. Zero paints every
    /// frame. 500 ms until set.
    ///@{
    void setRepaintInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds getRepaintInterval() const;
    ///@}
    /// The clock the repaint interval runs on, the game loop's (the game
    /// manager hands its own on); null is the system's.
    void setClock(platform::Clock* clock);
    /// Frames drawn and shown since start; the others were left on the window.
    std::uint64_t paintedFrames() const;
    /// Picture pixels painted since start: the whole picture for a frame
    /// painted whole, the changed tiles' for one painted in part.
    std::uint64_t paintedPixels() const;
    /// Where the GL driver can show part of a window (Mesa's can), the
    /// window's back buffer keeps the picture and a frame that changed is
    /// painted and shown only in the tiles of the picture where it differs;
    /// the pixels are the same as painting it whole. Off, without the
    /// driver's help, with a repaint interval of zero or while the picture
    /// is scaled to the window, a changed frame is painted whole. On until
    /// set.
    ///@{
    void setPaintChangesOnly(bool on);
    bool getPaintChangesOnly() const;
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

    /// Fullscreen on the monitor that holds the window, and back to the
    /// window as it was. A window manager that offers it is asked the EWMH
    /// way (_NET_WM_STATE_FULLSCREEN) and resizes the window when it
    /// answers; without one the window is made anew, borderless over the
    /// whole screen. The game, its font and its cells carry on. 0, or -1
    /// without a window.
    int setFullscreen(bool on);
    /// True while the window is fullscreen, or asked to be.
    bool isFullscreen() const;
    /// The size the next start opens the window at, where it fits the work
    /// area of the monitor under the pointer; 0 x 0 (until set), or a size
    /// that does not fit, leaves it to the monitor: the largest whole
    /// multiple of 1024 x 768 within 85 % of its work area, else the largest
    /// of that shape that fits, and 1024 x 768 where no monitor can be read.
    ///@{
    void setStartWindowSize(sf::Vector2u size) { startWindowSize = size; }
    sf::Vector2u getStartWindowSize() const { return startWindowSize; }
    ///@}
    /// The window's size out of fullscreen: now, or the one it comes back
    /// to. 0 x 0 without a window.
    sf::Vector2u getWindowedSize() const;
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
    bool captureRequested() const;

    /// The font the next start loads; "qv-font.ttf" in the working directory
    /// until set.
    ///@{
    void setFontFile(const std::string& path) { fontFile = path; }
    const std::string& getFontFile() const { return fontFile; }
    ///@}
    /// The window's title, also after a fullscreen switch; "Quorvane" until set.
    ///@{
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const;
    ///@}
    /// Off, a window of another shape shows the picture stretched to fill it
    /// instead of whole between black bars; on until set.
    ///@{
    void setLetterbox(bool on);
    bool getLetterbox() const;
    ///@}

    /// The grid in cells, the picture in pixels, the window (null without
    /// one) and the font it draws with.
    ///@{
    int getColumns() const;
    int getRows() const;
    int getWidthPixels() const;
    int getHeightPixels() const;
    sf::RenderWindow* getWindow() const;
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
    sf::Vector2u startWindowSize;
    // The pieces a frame flows through: the window, the cell geometry, the
    // batch, the painter and captures. Gone before the font.
    struct Pieces;
    std::unique_ptr<Pieces> pieces;
    CellGrid drawing;
    CellGrid shown;
    // The glyph colour carries over when a call names no colour of the table.
    sf::Color glyphColor = sf::Color::White;
    Color glyphColorValue = Color::White;
};

}  // namespace qv

#endif
