#include <quorvane/GraphicsManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <quorvane/EngineConstants.h>
#include <quorvane/Frame.h>
#include <quorvane/Geometry.h>
#include <quorvane/LogManager.h>

#include <SFML/OpenGL.hpp>

namespace qv {

namespace {

// SFML's title bar, resize and close flags: its default style.
constexpr sf::Uint32 WINDOW_STYLE = 7;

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
    return false;
}

// The cell a view coordinate falls in, or -1 when it lies outside
// [0, limit) (NaN included), so the grid only counts it.
int cellIndex(float coordinate, int limit) {
    const float cell = std::floor(coordinate);
    if (!(cell >= 0.0f && cell < static_cast<float>(limit))) {
        return -1;
    }
    return static_cast<int>(cell);
}

// A full screen of cells, each with a background and a glyph quad.
constexpr std::size_t TYPICAL_QUADS = 2 * 86 * 31;

// Batches compare byte for byte, which is exact only without padding.
static_assert(sizeof(sf::Vertex) == sizeof(sf::Vector2f) * 2 + sizeof(sf::Color), "sf::Vertex is padded");

bool sameVertices(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(sf::Vertex)) == 0);
}

// The smallest rectangle holding both; an empty one holds nothing.
sf::IntRect bounding(const sf::IntRect& a, const sf::IntRect& b) {
    if (a.width <= 0 || a.height <= 0) {
        return b;
    }
    if (b.width <= 0 || b.height <= 0) {
        return a;
    }
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::IntRect(left, top, right - left, bottom - top);
}

}  // namespace

sf::FloatRect letterboxViewport(sf::Vector2u window, sf::Vector2u picture) {
    if (window.x == 0 || window.y == 0 || picture.x == 0 || picture.y == 0) {
        return sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // Whole numbers, wide enough for any product of two sizes.
    const unsigned long long windowWidth = window.x;
    const unsigned long long windowHeight = window.y;
    unsigned long long width = windowWidth;
    unsigned long long height = windowHeight;
    if (windowWidth * picture.y > windowHeight * picture.x) {
        width = (windowHeight * picture.x + picture.y / 2) / picture.y;
    } else {
        height = (windowWidth * picture.y + picture.x / 2) / picture.x;
    }
    // A window a pixel high still shows a pixel of the picture.
    width = std::max(1ull, width);
    height = std::max(1ull, height);
    const unsigned long long left = (windowWidth - width) / 2;
    const unsigned long long top = (windowHeight - height) / 2;
    const auto fraction = [](unsigned long long part, unsigned long long whole) {
        return static_cast<float>(part) / static_cast<float>(whole);
    };
    return sf::FloatRect(fraction(left, windowWidth), fraction(top, windowHeight), fraction(width, windowWidth),
                         fraction(height, windowHeight));
}

// Without a holder, SFML creates and frees its per-thread context record
// around every texture bind: twice a frame (the batch's draw and the clear).
// Holding one while the window's context is current makes those binds free.
class GraphicsManager::ContextHold : private sf::GlResource {
    TransientContextLock lock;
};

GraphicsManager& GraphicsManager::instance() {
    static GraphicsManager manager;
    return manager;
}

GraphicsManager::GraphicsManager() : fontFile(FONT_FILE_NAME), windowTitle(DEFAULT_WINDOW_TITLE) {
    setType("GraphicsManager");
}

void GraphicsManager::setWindowTitle(const std::string& title) {
    windowTitle = title;
    if (window) {
        window->setTitle(windowTitle);
    }
}

void GraphicsManager::setLetterbox(bool on) {
    letterbox = on;
    fitViewToWindow();
}

GraphicsManager::~GraphicsManager() = default;

float GraphicsManager::cellWidth() const { return static_cast<float>(widthPixels / columns); }

float GraphicsManager::cellHeight() const { return static_cast<float>(heightPixels / rows); }

unsigned int GraphicsManager::characterSize() const {
    return static_cast<unsigned int>(2.0f * std::min(cellWidth(), cellHeight()));
}

int GraphicsManager::start() {
    if (window) {
        return 0;
    }
    window = std::make_unique<sf::RenderWindow>(sf::VideoMode(widthPixels, heightPixels, 32), windowTitle,
                                                WINDOW_STYLE, sf::ContextSettings());
    if (!window->isOpen()) {
        window.reset();
        return -1;
    }
    contextHold = std::make_unique<ContextHold>();
    fullscreen = false;
    setUpWindow();

    if (!codePointsReady) {
        for (int byte = 0; byte < 256; ++byte) {
            const sf::String text(static_cast<char>(byte));
            codePoints[byte] = text.isEmpty() ? 0u : text[0];
        }
        codePointsReady = true;
    }
    const float width = cellWidth();
    const float height = cellHeight();
    tilesAcross = static_cast<int>(std::ceil(static_cast<float>(widthPixels) / width));
    tilesDown = static_cast<int>(std::ceil(static_cast<float>(heightPixels) / height));
    tileHeads.assign(static_cast<std::size_t>(tilesAcross) * static_cast<std::size_t>(tilesDown), -1);
    batch.reserve(6 * TYPICAL_QUADS);
    paintedBatch.reserve(6 * TYPICAL_QUADS);
    painted = 0;
    paintedArea = 0;
    glyphRects.reserve(TYPICAL_QUADS);
    tileEntries.reserve(4 * TYPICAL_QUADS);
    startFrameBatch();

    if (!font.loadFromFile(fontFile)) {
        // Without glyphs every cell draws blank: say which file, and where.
        std::error_code unknown;
        const std::string folder = std::filesystem::current_path(unknown).string();
        LogManager::instance().write("GraphicsManager: unable to load the font %s from the folder %s",
                                     fontFile.c_str(), folder.c_str());
        return -1;
    }
    return Manager::start();
}

void GraphicsManager::stop() {
    captureHandler = nullptr;
    // The next window starts as SFML opens one.
    keyRepeat = true;
    fullscreen = false;
    contextHold.reset();
    if (window) {
        window->close();
        window.reset();
    }
    // What was drawn but never shown went with the window, and so did the
    // picture it showed.
    startFrameBatch();
    paintedBatch.clear();
    backTiles.clear();
    backHoldsPicture = false;
    unshown = sf::IntRect();
    unshownWhole = false;
    drawing.clear();
    Manager::stop();
}

void GraphicsManager::setUpWindow() {
    // SFML centres a new window with the screen width as the vertical
    // offset too; place it ourselves.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u size = window->getSize();
    window->setPosition(fullscreen ? sf::Vector2i(0, 0)
                                   : sf::Vector2i((static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2,
                                                  (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2));
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    window->setKeyRepeatEnabled(keyRepeat);
    // Asked of each new window's context: a fullscreen switch makes one.
    window->setActive(true);
    subBufferCopy.find();
    swappedSize = window->getSize();
    fitViewToWindow();
    // The first frame starts black like every later one.
    window->clear(WINDOW_BACKGROUND_COLOR);
    backPainted = false;
}

void GraphicsManager::fitViewToWindow() {
    if (!window) {
        return;
    }
    // The picture moves and scales with the view.
    invalidate();
    sf::View view(sf::FloatRect(0.0f, 0.0f, static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
    if (letterbox) {
        view.setViewport(letterboxViewport(window->getSize(), sf::Vector2u(static_cast<unsigned>(widthPixels),
                                                                           static_cast<unsigned>(heightPixels))));
    }
    window->setView(view);
}

sf::Vector2f GraphicsManager::windowToPicture(sf::Vector2i pixel) const {
    if (!window) {
        return sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    }
    return window->mapPixelToCoords(pixel);
}

int GraphicsManager::setFullscreen(bool on) {
    if (!window) {
        return -1;
    }
    if (on == fullscreen) {
        return 0;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::VideoMode mode =
        on ? sf::VideoMode(desktop.width, desktop.height, 32)
           : sf::VideoMode(static_cast<unsigned>(widthPixels), static_cast<unsigned>(heightPixels), 32);
    const sf::Uint32 style = on ? static_cast<sf::Uint32>(sf::Style::None) : WINDOW_STYLE;
    // The window is made anew in place: the same object, a new context, the
    // font's pages kept in SFML's shared context. The hold goes first as at stop.
    contextHold.reset();
    window->create(mode, windowTitle, style, sf::ContextSettings());
    contextHold = std::make_unique<ContextHold>();
    fullscreen = on;
    setUpWindow();
    return 0;
}

void GraphicsManager::setKeyRepeatEnabled(bool enabled) {
    keyRepeat = enabled;
    if (window) {
        window->setKeyRepeatEnabled(enabled);
    }
}

sf::Image GraphicsManager::capturePicture() {
    sf::Image picture;
    if (!window) {
        return picture;
    }
    flushBatch();
    const sf::Vector2u size = window->getSize();
    sf::Texture texture;
    if (!texture.create(size.x, size.y)) {
        return picture;
    }
    texture.update(*window);
    const sf::Image whole = texture.copyToImage();
    // The viewport in window pixels, rounded as SFML rounds it for drawing.
    const sf::IntRect area = window->getViewport(window->getView());
    picture.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), WINDOW_BACKGROUND_COLOR);
    picture.copy(whole, 0, 0, area);
    return picture;
}

void GraphicsManager::requestCapture(std::function<void(const sf::Image&)> handler) {
    captureHandler = std::move(handler);
}

Vec2 GraphicsManager::cellsToPixels(Vec2 cells) const { return Vec2(cellWidth() * cells.x, cellHeight() * cells.y); }

bool GraphicsManager::onWindow(const Rect& rect) const {
    // Written so that NaN reads as off the window.
    return rect.right > 0.0f && rect.left < static_cast<float>(widthPixels) && rect.bottom > 0.0f &&
           rect.top < static_cast<float>(heightPixels);
}

void GraphicsManager::tileRange(const Rect& rect, int& x0, int& y0, int& x1, int& y1) const {
    // rect is on the window, so the clamped values convert safely.
    const float width = cellWidth();
    const float height = cellHeight();
    x0 = static_cast<int>(std::max(rect.left, 0.0f) / width);
    y0 = static_cast<int>(std::max(rect.top, 0.0f) / height);
    x1 = std::min(tilesAcross - 1, static_cast<int>(std::min(rect.right, static_cast<float>(widthPixels)) / width));
    y1 = std::min(tilesDown - 1, static_cast<int>(std::min(rect.bottom, static_cast<float>(heightPixels)) / height));
}

void GraphicsManager::appendQuad(const Rect& rect, float u1, float v1, float u2, float v2, sf::Color color) {
    // Two triangles, wound as sf::Text winds its glyph quads.
    batch.emplace_back(sf::Vector2f(rect.left, rect.top), color, sf::Vector2f(u1, v1));
    batch.emplace_back(sf::Vector2f(rect.right, rect.top), color, sf::Vector2f(u2, v1));
    batch.emplace_back(sf::Vector2f(rect.left, rect.bottom), color, sf::Vector2f(u1, v2));
    batch.emplace_back(sf::Vector2f(rect.left, rect.bottom), color, sf::Vector2f(u1, v2));
    batch.emplace_back(sf::Vector2f(rect.right, rect.top), color, sf::Vector2f(u2, v1));
    batch.emplace_back(sf::Vector2f(rect.right, rect.bottom), color, sf::Vector2f(u2, v2));
}

void GraphicsManager::appendBackground(const Rect& rect) {
    if (!onWindow(rect)) {
        return;
    }
    // Painting black on the black frame changes nothing: paint only the
    // part of the cell that covers earlier glyphs. Each edge of the part is
    // an edge of the cell or of a glyph, so it covers exactly the pixels of
    // the cell that those glyphs may have touched.
    Rect covered{rect.right, rect.bottom, rect.left, rect.top};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    tileRange(rect, x0, y0, x1, y1);
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            for (int entry = tileHeads[static_cast<std::size_t>(ty * tilesAcross + tx)]; entry >= 0;
                 entry = tileEntries[static_cast<std::size_t>(entry)].next) {
                const Rect& glyph = glyphRects[static_cast<std::size_t>(tileEntries[static_cast<std::size_t>(entry)].glyph)];
                const Rect part{std::max(rect.left, glyph.left), std::max(rect.top, glyph.top),
                                std::min(rect.right, glyph.right), std::min(rect.bottom, glyph.bottom)};
                if (part.left < part.right && part.top < part.bottom) {
                    covered.left = std::min(covered.left, part.left);
                    covered.top = std::min(covered.top, part.top);
                    covered.right = std::max(covered.right, part.right);
                    covered.bottom = std::max(covered.bottom, part.bottom);
                }
            }
        }
    }
    if (covered.left < covered.right && covered.top < covered.bottom) {
        // Texel (1, 1) of the page is in its opaque white block.
        appendQuad(covered, 1.0f, 1.0f, 1.0f, 1.0f, WINDOW_BACKGROUND_COLOR);
    }
}

void GraphicsManager::appendGlyph(const Rect& rect, float u1, float v1, float u2, float v2) {
    if (!onWindow(rect)) {
        return;
    }
    appendQuad(rect, u1, v1, u2, v2, glyphColor);
    const int glyph = static_cast<int>(glyphRects.size());
    glyphRects.push_back(rect);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    tileRange(rect, x0, y0, x1, y1);
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            int& head = tileHeads[static_cast<std::size_t>(ty * tilesAcross + tx)];
            tileEntries.push_back(TileEntry{glyph, head});
            head = static_cast<int>(tileEntries.size()) - 1;
        }
    }
}

void GraphicsManager::startFrameBatch() {
    batch.clear();
    flushed = 0;
    if (!glyphRects.empty()) {
        std::fill(tileHeads.begin(), tileHeads.end(), -1);
    }
    glyphRects.clear();
    tileEntries.clear();
}

int GraphicsManager::drawChar(char ch, Color color, Vec2 position) {
    if (!window) {
        return -1;
    }
    const Vec2 view = toViewCoords(position);
    const Vec2 pixels = cellsToPixels(view);
    const float px = pixels.x;
    const float py = pixels.y;
    const float width = cellWidth();
    const float height = cellHeight();

    // Background: an opaque cell shifted a tenth of a cell left and a fifth
    // down from the glyph's origin.
    const float left = px - width / 10.0f;
    const float top = py + height / 5.0f;
    appendBackground(Rect{left, top, left + width, top + height});

    sf::Color chosen;
    if (toSfmlColor(color, chosen)) {
        glyphColor = chosen;
        glyphColorValue = color;
    }

    // Glyph: laid out as sf::Text lays out a single bold character, whose
    // quad and texture rect are the glyph's grown by a pixel on each side.
    const std::uint32_t codePoint = codePoints[static_cast<unsigned char>(ch)];
    if (codePoint != U' ' && codePoint != U'\t' && codePoint != U'\n' && codePoint != U'\r') {
        const unsigned int size = characterSize();
        const sf::Glyph& glyph = font.getGlyph(codePoint, size, true);
        const float baseline = py + static_cast<float>(size);
        const float padding = 1.0f;
        const Rect quad{px + glyph.bounds.left - padding, baseline + glyph.bounds.top - padding,
                        px + glyph.bounds.left + glyph.bounds.width + padding,
                        baseline + glyph.bounds.top + glyph.bounds.height + padding};
        appendGlyph(quad, static_cast<float>(glyph.textureRect.left) - padding,
                    static_cast<float>(glyph.textureRect.top) - padding,
                    static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding,
                    static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding);
    }

    drawing.record(cellIndex(view.x, CellGrid::COLUMNS), cellIndex(view.y, CellGrid::ROWS), ch, glyphColorValue);
    return 0;
}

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
            const std::size_t index =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c);
            // A frame whose text is shorter than its size draws what it has.
            if (index >= text.size()) {
                return 0;
            }
            drawChar(text[index], color,
                     Vec2(position.x - static_cast<float>(xOffset) + static_cast<float>(c),
                          position.y - static_cast<float>(yOffset) + static_cast<float>(r)));
        }
    }
    return 0;
}

void GraphicsManager::setPaintChangesOnly(bool on) { changesOnly = on; }

std::uint64_t GraphicsManager::pictureArea() const {
    return static_cast<std::uint64_t>(widthPixels) * static_cast<std::uint64_t>(heightPixels);
}

bool GraphicsManager::paintsChangesOnly() const {
    if (!changesOnly || repaintInterval.count() <= 0 || !subBufferCopy.available() || !window ||
        window->getSize() != swappedSize) {
        return false;
    }
    // Scaled, llvmpipe rounds a few pixels of a draw kept to part of the
    // window one level off the same draw over all of it: painted whole.
    const sf::IntRect viewport = window->getViewport(window->getView());
    return viewport.width == widthPixels && viewport.height == heightPixels;
}

void GraphicsManager::drawWholeBatch() {
    // Texture coordinates are in pixels of the page; SFML normalises them
    // when it binds the texture, so a page that grew this frame still fits,
    // and glyphs already on a page never move: equal vertices draw equal
    // pictures from frame to frame.
    sf::RenderStates states;
    states.texture = &font.getTexture(characterSize());
    window->draw(batch.data() + flushed, batch.size() - flushed, sf::Triangles, states);
    // The whole batch stays, to compare with the next frame's.
    flushed = batch.size();
}

void GraphicsManager::flushBatch() {
    if (!window) {
        return;
    }
    if (paintsChangesOnly()) {
        paintChanges();
        return;
    }
    if (backPainted) {
        // Left there by painting in part; painting whole starts on black.
        window->clear(WINDOW_BACKGROUND_COLOR);
        backHoldsPicture = false;
        backPainted = false;
        flushed = 0;
    }
    if (flushed != batch.size()) {
        drawWholeBatch();
    }
}

sf::IntRect GraphicsManager::windowArea(const sf::IntRect& area) const {
    const sf::IntRect viewport = window->getViewport(window->getView());
    const int windowHeight = static_cast<int>(window->getSize().y);
    const int windowWidth = static_cast<int>(window->getSize().x);
    // Painted in part only unscaled (paintsChangesOnly): picture pixels are
    // window pixels, moved by the viewport's corner.
    int left = viewport.left + area.left;
    int top = viewport.top + area.top;
    int right = left + area.width;
    int bottom = top + area.height;
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(windowWidth, right);
    bottom = std::min(windowHeight, bottom);
    if (right <= left || bottom <= top) {
        return sf::IntRect();
    }
    return sf::IntRect(left, windowHeight - bottom, right - left, bottom - top);
}

void GraphicsManager::paintChanges() {
    const sf::Vector2u pageSize = font.getTexture(characterSize()).getSize();
    if (backHoldsPicture && pageSize == backPageSize && sameVertices(batch, backTiles.vertices())) {
        // Most frames, and the second call of a frame read back: nothing
        // to list or paint.
        flushed = batch.size();
        return;
    }
    nextTiles.assign(batch, widthPixels, heightPixels, PAINT_TILE);
    if (!backHoldsPicture || pageSize != backPageSize) {
        window->clear(WINDOW_BACKGROUND_COLOR);
        flushed = 0;
        drawWholeBatch();
        unshownWhole = true;
        paintedArea += pictureArea();
    } else {
        const sf::IntRect area = nextTiles.differingArea(backTiles);
        const sf::IntRect scissor = area.width > 0 ? windowArea(area) : sf::IntRect();
        if (scissor.width > 0) {
            // SFML leaves the scissor test alone; its clear and draw keep to
            // the area.
            window->setActive(true);
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissor.left, scissor.top, scissor.width, scissor.height);
            window->clear(WINDOW_BACKGROUND_COLOR);
            flushed = 0;
            drawWholeBatch();
            glDisable(GL_SCISSOR_TEST);
            paintedArea += static_cast<std::uint64_t>(area.width) * static_cast<std::uint64_t>(area.height);
            unshown = bounding(unshown, area);
        }
    }
    std::swap(backTiles, nextTiles);
    backHoldsPicture = true;
    backPainted = true;
    backPageSize = pageSize;
    flushed = batch.size();
}

bool GraphicsManager::showChanges(bool whole) {
    if (!whole && !unshownWhole && unshown.width <= 0) {
        return false;
    }
    window->setActive(true);
    const sf::Vector2u size = window->getSize();
    const sf::IntRect area =
        whole || unshownWhole ? sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)) : windowArea(unshown);
    unshown = sf::IntRect();
    unshownWhole = false;
    if (!subBufferCopy.copy(area.left, area.top, area.width, area.height)) {
        // The driver's buffers are of another size: the next frame is
        // painted whole and swapped, which sizes them anew.
        swappedSize = sf::Vector2u();
        invalidate();
    }
    return true;
}

void GraphicsManager::presentFrame() {
    if (!window) {
        return;
    }
    if (captureHandler) {
        // Taken out first: the handler may ask for the next frame. The
        // picture is drawn for it whether or not the frame is then shown.
        const std::function<void(const sf::Image&)> handler = std::move(captureHandler);
        captureHandler = nullptr;
        handler(capturePicture());
    }
    const auto now = std::chrono::steady_clock::now();
    if (paintsChangesOnly()) {
        paintChanges();
        // The whole window now and then: one uncovered on a desktop without
        // a compositor lost what it showed.
        const bool whole = repaintNeeded || now - lastWholeShow >= repaintInterval;
        if (showChanges(whole)) {
            ++painted;
        }
        if (whole) {
            repaintNeeded = false;
            lastWholeShow = now;
        }
        shownInPart = true;
    } else if (repaintNeeded || shownInPart || now - lastPaint >= repaintInterval ||
               !sameVertices(batch, paintedBatch)) {
        flushBatch();
        window->display();
        swappedSize = window->getSize();
        window->clear(WINDOW_BACKGROUND_COLOR);
        backPainted = false;
        paintedBatch.swap(batch);
        paintedArea += pictureArea();
        repaintNeeded = false;
        shownInPart = false;
        lastPaint = now;
        ++painted;
    } else if (flushed > 0) {
        // Drawn only to be read back: the window already shows it, and the
        // next frame starts on black.
        window->clear(WINDOW_BACKGROUND_COLOR);
    }
    startFrameBatch();
    shown = drawing;
    drawing.clear();
}

}  // namespace qv
