#include <quorvane/graphics/Painter.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <SFML/OpenGL.hpp>

#include <quorvane/GraphicsManager.h>
#include <quorvane/SystemClock.h>
#include <quorvane/graphics/CellGeometry.h>
#include <quorvane/graphics/GlyphBatch.h>

namespace qv {
namespace graphics {

namespace {

platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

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

Painter::Painter(const GlyphBatch& glyphs, const CellGeometry& cells)
    : batch(glyphs), geometry(cells), clock(&systemClock()) {
    paintedBatch.reserve(GlyphBatch::TYPICAL_VERTICES);
}

void Painter::setClock(platform::Clock* newClock) {
    clock = newClock != nullptr ? newClock : &systemClock();
    // Another clock counts from another point: the interval starts again.
    lastPaint = now();
    lastWholeShow = lastPaint;
}

long long Painter::now() const { return clock->nowMs(); }

void Painter::attach(sf::RenderWindow* newWindow) {
    const bool first = window == nullptr;
    window = newWindow;
    flushed = 0;
    paintedBatch.clear();
    backTiles.clear();
    backHoldsPicture = false;
    backPainted = false;
    unshown = sf::IntRect();
    unshownWhole = false;
    repaintNeeded = true;
    if (window == nullptr) {
        return;
    }
    if (first) {
        painted = 0;
        paintedArea = 0;
    }
    subBufferCopy.find();
    swappedSize = window->getSize();
    // The first frame starts black like every later one.
    window->clear(WINDOW_BACKGROUND_COLOR);
}

void Painter::invalidate() {
    repaintNeeded = true;
    backHoldsPicture = false;
}

std::uint64_t Painter::pictureArea() const {
    return static_cast<std::uint64_t>(geometry.widthPixels()) * static_cast<std::uint64_t>(geometry.heightPixels());
}

bool Painter::paintsChangesOnly() const {
    if (!changesOnly || repaintInterval.count() <= 0 || !subBufferCopy.available() || window == nullptr ||
        window->getSize() != swappedSize) {
        return false;
    }
    // Scaled, llvmpipe rounds a few pixels of a draw kept to part of the
    // window one level off the same draw over all of it: painted whole.
    const sf::IntRect viewport = window->getViewport(window->getView());
    return viewport.width == geometry.widthPixels() && viewport.height == geometry.heightPixels();
}

void Painter::drawWholeBatch() {
    // Texture coordinates are in pixels of the page; SFML normalises them
    // when it binds the texture, so a page that grew this frame still fits,
    // and glyphs already on a page never move: equal vertices draw equal
    // pictures from frame to frame.
    const std::vector<sf::Vertex>& vertices = batch.vertices();
    sf::RenderStates states;
    states.texture = batch.page();
    window->draw(vertices.data() + flushed, vertices.size() - flushed, sf::Triangles, states);
    // The whole batch stays, to compare with the next frame's.
    flushed = vertices.size();
}

void Painter::flush() {
    if (window == nullptr) {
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
    if (flushed != batch.vertices().size()) {
        drawWholeBatch();
    }
}

sf::IntRect Painter::windowArea(const sf::IntRect& area) const {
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

void Painter::paintChanges() {
    const std::vector<sf::Vertex>& vertices = batch.vertices();
    const sf::Vector2u pageSize = batch.page() != nullptr ? batch.page()->getSize() : sf::Vector2u();
    if (backHoldsPicture && pageSize == backPageSize && sameVertices(vertices, backTiles.vertices())) {
        // Most frames, and the second call of a frame read back: nothing
        // to list or paint.
        flushed = vertices.size();
        return;
    }
    nextTiles.assign(vertices, geometry.widthPixels(), geometry.heightPixels(), PAINT_TILE);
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
    flushed = vertices.size();
}

bool Painter::showChanges(bool whole) {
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

void Painter::present() {
    if (window == nullptr) {
        return;
    }
    const long long time = now();
    const long long interval = repaintInterval.count();
    if (paintsChangesOnly()) {
        paintChanges();
        // The whole window now and then: one uncovered on a desktop without
        // a compositor lost what it showed.
        const bool whole = repaintNeeded || time - lastWholeShow >= interval;
        if (showChanges(whole)) {
            ++painted;
        }
        if (whole) {
            repaintNeeded = false;
            lastWholeShow = time;
        }
        shownInPart = true;
    } else if (repaintNeeded || shownInPart || time - lastPaint >= interval ||
               !sameVertices(batch.vertices(), paintedBatch)) {
        flush();
        window->display();
        swappedSize = window->getSize();
        window->clear(WINDOW_BACKGROUND_COLOR);
        backPainted = false;
        paintedBatch = batch.vertices();
        paintedArea += pictureArea();
        repaintNeeded = false;
        shownInPart = false;
        lastPaint = time;
        ++painted;
    } else if (flushed > 0) {
        // Drawn only to be read back: the window already shows it, and the
        // next frame starts on black.
        window->clear(WINDOW_BACKGROUND_COLOR);
    }
}

}  // namespace graphics
}  // namespace qv
