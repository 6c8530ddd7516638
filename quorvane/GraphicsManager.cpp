/*
 * Draws characters into a window by grid cells. drawString() and drawFrame() come down to
 * drawChar(), which adds the glyph to a batch and records its cell in drawing. presentFrame()
 * serves a waiting capture, lets the painter present the batch, keeps the finished grid in shown
 * and empties batch and grid for the next frame. start() has to open the window first: without one
 * drawChar() returns -1 and presentFrame() does nothing.
 */
#include <quorvane/GraphicsManager.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <quorvane/EngineConstants.h>
#include <quorvane/Frame.h>
#include <quorvane/Geometry.h>
#include <quorvane/LogManager.h>
#include <quorvane/graphics/CellGeometry.h>
#include <quorvane/graphics/GameWindow.h>
#include <quorvane/graphics/GlyphBatch.h>
#include <quorvane/graphics/Painter.h>
#include <quorvane/graphics/PictureCapture.h>

namespace qv {

namespace {

// The colour a drawing colour is shown in; false outside the table.
bool toSfmlColor(Color color, sf::Color& out) {
    switch (color) {
        case Color::Black: out = sf::Color::Black; return true;
        case Color::Red: out = sf::Color::Red; return true;
        case Color::Green: out = sf::Color::Green; return true;
        case Color::Yellow: out = sf::Color::Yellow; return true;
        case Color::Blue: out = sf::Color::Blue; return true;
        case Color::Magenta: out = sf::Color::Magenta; return true;
        case Color::Cyan: out = sf::Color::Cyan; return true;
        case Color::White: out = sf::Color::White; return true;
        case Color::WhiteAlpha55: out = sf::Color(255, 255, 255, 55); return true;
        case Color::WhiteAlpha105: out = sf::Color(255, 255, 255, 105); return true;
        case Color::WhiteAlpha155: out = sf::Color(255, 255, 255, 155); return true;
        case Color::WhiteAlpha175: out = sf::Color(255, 255, 255, 175); return true;
    }
    // Here out is left untouched, which lets drawChar() go on with the colour it used last.
    return false;
}

// The cell a view coordinate falls in, or -1 when it lies outside
// [0, limit) (NaN included), so the grid only counts it.
int cellIndex(float coordinate, int limit) {
    // Rounds down where a plain cast would round toward zero: -0.5 becomes -1 and is rejected,
    // instead of landing in cell 0.
    const float cell = std::floor(coordinate);
    // Written as a negated test because both comparisons are false for NaN. It has to come before
    // the cast, as converting a float that does not fit an int is undefined.
    if (!(cell >= 0.0f && cell < static_cast<float>(limit))) {
        return -1;
    }
    return static_cast<int>(cell);
}

}  // namespace

// One frame flows draw calls -> batch -> painter -> window.
struct GraphicsManager::Pieces {
    graphics::GameWindow window;
    graphics::CellGeometry geometry;
    graphics::GlyphBatch batch;
    // Members are initialised in the order they are declared, so batch and geometry must stay
    // above the painter that is built from them.
    graphics::Painter painter{batch, geometry};
    graphics::PictureCapture capture;
};

GraphicsManager& GraphicsManager::instance() {
    static GraphicsManager manager;
    return manager;
}

GraphicsManager::GraphicsManager() : fontFile(FONT_FILE_NAME), pieces(std::make_unique<Pieces>()) {
    setType("GraphicsManager");
}

// Defined here, where Pieces is a complete type, because the unique_ptr needs that to delete it.
GraphicsManager::~GraphicsManager() = default;

int GraphicsManager::start() {
    if (pieces->window.get() != nullptr) {
        return 0;
    }
    if (!pieces->window.open(startWindowSize)) {
        return -1;
    }
    pieces->painter.attach(pieces->window.get());
    fitViewToWindow();

    if (!font.loadFromFile(fontFile)) {
        // Without glyphs every cell draws blank: say which file, and where.
        std::error_code unknown;
        // With an error_code, a failed lookup leaves the folder name empty in the log line instead
        // of throwing.
        const std::string folder = std::filesystem::current_path(unknown).string();
        LogManager::instance().write("GraphicsManager: unable to load the font %s from the folder %s",
                                     fontFile.c_str(), folder.c_str());
        return -1;
    }
    return Manager::start();
}

void GraphicsManager::stop() {
    pieces->capture.request(nullptr);
    // The painter is detached while the window still exists, so it is not left with a pointer to a
    // closed one.
    pieces->painter.attach(nullptr);
    pieces->window.close();
    // What was drawn but never shown went with the window, and so did the
    // picture it showed.
    pieces->batch.clear();
    pieces->geometry.reset();
    drawing.clear();
    Manager::stop();
}

// Null while no window is open. A fullscreen switch may make the window anew, so fetch the pointer
// when needed rather than keeping it.
sf::RenderWindow* GraphicsManager::getWindow() const { return pieces->window.get(); }

void GraphicsManager::setWindowTitle(const std::string& title) { pieces->window.setTitle(title); }

const std::string& GraphicsManager::getWindowTitle() const { return pieces->window.getTitle(); }

void GraphicsManager::setKeyRepeatEnabled(bool enabled) { pieces->window.setKeyRepeatEnabled(enabled); }

bool GraphicsManager::isFullscreen() const { return pieces->window.isFullscreen(); }

int GraphicsManager::setFullscreen(bool on) {
    if (pieces->window.get() == nullptr) {
        return -1;
    }
    // The painter was attached to the window as it was before the switch, so one made anew is
    // attached and fitted at once.
    if (pieces->window.setFullscreen(on) == graphics::GameWindow::Switch::MadeAnew) {
        pieces->painter.attach(pieces->window.get());
        fitViewToWindow();
    }
    // Asked of the window manager, the window is fitted when it hears
    // of its new size.
    return 0;
}

sf::Vector2u GraphicsManager::getWindowedSize() const { return pieces->window.windowedSize(); }

void GraphicsManager::setLetterbox(bool on) {
    pieces->geometry.setLetterbox(on);
    // Refits an open window right away; with none open the call returns early, and the fit in
    // start() comes later.
    fitViewToWindow();
}

bool GraphicsManager::getLetterbox() const { return pieces->geometry.getLetterbox(); }

void GraphicsManager::fitViewToWindow() {
    sf::RenderWindow* window = pieces->window.get();
    if (window == nullptr) {
        return;
    }
    // The picture takes the window's size: cells, glyphs and all.
    invalidate();
    // The geometry is fitted before layOut(), which is handed it and would otherwise work from the
    // old size.
    pieces->geometry.fit(*window);
    pieces->batch.layOut(font, pieces->geometry);
}

sf::Vector2f GraphicsManager::windowToPicture(sf::Vector2i pixel) const {
    const sf::RenderWindow* window = pieces->window.get();
    if (window == nullptr) {
        return sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    }
    // Undoes the window's current view, so any scaling or offset in it is taken out of the pixel.
    // Without a window the pixel is returned unchanged.
    return window->mapPixelToCoords(pixel);
}

int GraphicsManager::getColumns() const { return graphics::CellGeometry::COLUMNS; }

int GraphicsManager::getRows() const { return graphics::CellGeometry::ROWS; }

int GraphicsManager::getWidthPixels() const { return pieces->geometry.widthPixels(); }

int GraphicsManager::getHeightPixels() const { return pieces->geometry.heightPixels(); }

Vec2 GraphicsManager::cellsToPixels(Vec2 cells) const { return pieces->geometry.cellsToPixels(cells); }

int GraphicsManager::drawChar(char ch, Color color, Vec2 position) {
    if (pieces->window.get() == nullptr) {
        return -1;
    }
    const Vec2 view = toViewCoords(position);
    sf::Color chosen;
    // A colour outside the table keeps both members from the last valid call, so the glyph and its
    // grid record still agree.
    if (toSfmlColor(color, chosen)) {
        glyphColor = chosen;
        glyphColorValue = color;
    }
    // The batch gets the exact position and the grid a whole cell: a view x of 3.7 is drawn 3.7
    // cells across but recorded in column 3. A glyph outside the grid is still batched, and
    // recorded with index -1.
    pieces->batch.addCell(ch, glyphColor, cellsToPixels(view));
    drawing.record(cellIndex(view.x, CellGrid::COLUMNS), cellIndex(view.y, CellGrid::ROWS), ch, glyphColorValue);
    return 0;
}

// For five characters at x = 10, Center starts at 10 - 5 / 2 = 8 and fills 8 to 12, while Right
// starts at 5 and fills 5 to 9, ending just before x. The result is 0 even when drawChar() fails
// for lack of a window.
int GraphicsManager::drawString(Justification justification, Color color, Vec2 position, const std::string& text) {
    const int n = static_cast<int>(text.size());
    float start = position.x;
    if (justification == Justification::Center) {
        start = position.x - static_cast<float>(n / 2);
    } else if (justification == Justification::Right) {
        start = position.x - static_cast<float>(n);
    }
    for (int i = 0; i < n; ++i) {
        drawChar(text[static_cast<std::size_t>(i)], color, Vec2(start + static_cast<float>(i), position.y));
    }
    return 0;
}

// Position is the top left cell, or the middle one when centered: a 5 x 3 frame at (10, 10) is
// offset by 2 and 1 and fills x 8 to 12 and y 9 to 11. A frame without text returns -1.
int GraphicsManager::drawFrame(bool centered, Color color, Vec2 position, const Frame& frame) {
    const std::string& text = frame.text();
    if (text.empty()) {
        return -1;
    }
    const int width = frame.getWidth();
    const int height = frame.getHeight();
    const int xOffset = centered ? width / 2 : 0;
    const int yOffset = centered ? height / 2 : 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // Row 2, column 1 of a frame 5 wide is character 2 * 5 + 1 = 11. The factors are
            // widened first so that a large frame does not overflow int.
            const std::size_t index =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c);
            // A frame whose text is shorter than its size draws what it has.
            if (index >= text.size()) {
                // The index only grows from here, so no later cell could have a character either.
                return 0;
            }
            drawChar(text[index], color,
                     Vec2(position.x - static_cast<float>(xOffset) + static_cast<float>(c),
                          position.y - static_cast<float>(yOffset) + static_cast<float>(r)));
        }
    }
    return 0;
}

void GraphicsManager::invalidate() { pieces->painter.invalidate(); }

void GraphicsManager::setRepaintInterval(std::chrono::milliseconds interval) {
    pieces->painter.setRepaintInterval(interval);
}

std::chrono::milliseconds GraphicsManager::getRepaintInterval() const { return pieces->painter.getRepaintInterval(); }

void GraphicsManager::setClock(platform::Clock* clock) { pieces->painter.setClock(clock); }

// FrameTrace takes a change in this count between two frame starts as the sign that the frame was
// painted.
std::uint64_t GraphicsManager::paintedFrames() const { return pieces->painter.paintedFrames(); }

// FrameTrace divides the growth of this count by the picture's size, so it must count the same
// pixels as getWidthPixels() and getHeightPixels().
std::uint64_t GraphicsManager::paintedPixels() const { return pieces->painter.paintedPixels(); }

void GraphicsManager::setPaintChangesOnly(bool on) { pieces->painter.setPaintChangesOnly(on); }

bool GraphicsManager::getPaintChangesOnly() const { return pieces->painter.getPaintChangesOnly(); }

bool GraphicsManager::paintsChangesOnly() const { return pieces->painter.paintsChangesOnly(); }

void GraphicsManager::flushBatch() { pieces->painter.flush(); }

sf::Image GraphicsManager::capturePicture() {
    const sf::RenderWindow* window = pieces->window.get();
    if (window == nullptr) {
        return sf::Image();
    }
    // Cells drawn since the last flush are still waiting in the batch; without this they would be
    // missing from the image.
    flushBatch();
    return graphics::PictureCapture::read(*window);
}

// The handler is called from presentFrame(), before the frame is presented, and only while a
// window is open.
void GraphicsManager::requestCapture(std::function<void(const sf::Image&)> handler) {
    pieces->capture.request(std::move(handler));
}

bool GraphicsManager::captureRequested() const { return pieces->capture.requested(); }

void GraphicsManager::presentFrame() {
    if (pieces->window.get() == nullptr) {
        return;
    }
    if (pieces->capture.requested()) {
        // The picture is drawn for the handler whether or not the frame is
        // then shown.
        const graphics::PictureCapture::Handler handler = pieces->capture.take();
        // The handler was taken out before this call, so a request it makes itself is served by a
        // later frame.
        handler(capturePicture());
    }
    pieces->painter.present();
    // Emptied only after present() has used it; the painter, which works on this batch, is then
    // told.
    pieces->batch.clear();
    pieces->painter.batchCleared();
    // Copied before drawing is cleared, so shown holds the complete grid of the frame just
    // finished while the next one is being drawn.
    shown = drawing;
    drawing.clear();
}

}  // namespace qv
