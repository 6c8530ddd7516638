#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics.hpp>

#include <quorvane/CellGrid.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/Frame.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/graphics/CellGeometry.h>
#include <quorvane/LogManager.h>
#include <quorvane/WorldManager.h>
#include "support/ReferenceRenderer.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

using qv::Color;
using qv::GraphicsManager;
using qv::Justification;
using qv::Vec2;

// The graphics manager alone, with the world's view at the origin.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        qv::WorldManager::instance().setView(qv::Box(Vec2(0, 0), 80, 30));
        ASSERT_EQ(graphics.start(), 0);
        ASSERT_NE(graphics.getWindow(), nullptr) << "tests need a display (run under xvfb-run)";
    }
    void TearDown() override {
        graphics.stop();
        qv::WorldManager::instance().setView(qv::Box(Vec2(0, 0), 80, 30));
    }

    // The picture drawn so far, read back before it is shown.
    sf::Image capture() {
        graphics.flushBatch();
        sf::Texture texture;
        texture.create(graphics.getWindow()->getSize().x, graphics.getWindow()->getSize().y);
        texture.update(*graphics.getWindow());
        return texture.copyToImage();
    }

    const qv::CellGrid& drawn() const { return graphics.drawnCells(); }

    GraphicsManager& graphics = GraphicsManager::instance();
};

// The brightest value of each channel inside a pixel rectangle.
sf::Color brightest(const sf::Image& image, int left, int top, int width, int height) {
    sf::Color most(0, 0, 0, 0);
    for (int y = std::max(0, top); y < std::min<int>(top + height, image.getSize().y); ++y) {
        for (int x = std::max(0, left); x < std::min<int>(left + width, image.getSize().x); ++x) {
            const sf::Color pixel = image.getPixel(x, y);
            most.r = std::max(most.r, pixel.r);
            most.g = std::max(most.g, pixel.g);
            most.b = std::max(most.b, pixel.b);
        }
    }
    return most;
}

int litPixels(const sf::Image& image) {
    int lit = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color pixel = image.getPixel(x, y);
            lit += (pixel.r | pixel.g | pixel.b) != 0 ? 1 : 0;
        }
    }
    return lit;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GraphicsCells, CellsToPixelsUsesWholePixelCells) {
    struct Case {
        Vec2 cells;
        Vec2 pixels;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},     {{1, 1}, {12, 25}},       {{80, 30}, {960, 750}},
        {{2.5f, -1}, {30, -25}}, {{85, 31}, {1020, 775}},
    };
    const GraphicsManager& graphics = GraphicsManager::instance();
    for (const Case& c : cases) {
        EXPECT_EQ(graphics.cellsToPixels(c.cells), c.pixels) << c.cells.x << "," << c.cells.y;
    }
    EXPECT_EQ(graphics.getColumns(), 80);
    EXPECT_EQ(graphics.getRows(), 30);
    EXPECT_EQ(graphics.getWidthPixels(), 1024);
    EXPECT_EQ(graphics.getHeightPixels(), 768);
}

TEST(GraphicsLifecycle, NoDrawingWithoutAWindow) {
    GraphicsManager& graphics = GraphicsManager::instance();
    ASSERT_EQ(graphics.getWindow(), nullptr);
    EXPECT_EQ(graphics.drawChar('A', Color::Red, Vec2(1, 1)), -1);
    EXPECT_EQ(graphics.drawString(Justification::Left, Color::Red, Vec2(1, 1), "abc"), 0);
    graphics.presentFrame();
    EXPECT_EQ(graphics.shownCells().drawnCount(), 0);

    ASSERT_EQ(graphics.start(), 0);
    EXPECT_TRUE(graphics.isStarted());
    EXPECT_EQ(graphics.drawChar('A', Color::Red, Vec2(1, 1)), 0);
    graphics.stop();
    EXPECT_EQ(graphics.getWindow(), nullptr);
    EXPECT_FALSE(graphics.isStarted());
    EXPECT_EQ(graphics.drawChar('B', Color::Red, Vec2(2, 1)), -1);
    // What was drawn but never shown went with the window.
    EXPECT_EQ(graphics.drawnCells().drawnCount(), 0);

    ASSERT_EQ(graphics.start(), 0);
    graphics.presentFrame();
    EXPECT_EQ(graphics.shownCells().drawnCount(), 0);
    graphics.stop();
}

TEST(GraphicsLifecycle, UnloadableFontFailsWithALogLineNamingTheFileAndFolder) {
    struct Case {
        const char* folder;
        void (*lay)();  // puts what stands for the font into the folder
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"not-a-font", [] { std::ofstream(qv::FONT_FILE_NAME) << "not a TrueType font\n"; }},
        {"a-folder", [] { fs::create_directory(qv::FONT_FILE_NAME); }},
    };
    const fs::path home = fs::current_path();
    GraphicsManager& graphics = GraphicsManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = home / c.folder;
        fs::create_directory(folder);
        fs::current_path(folder);
        c.lay();
        qv::LogManager::instance().start();
        qv::LogManager::instance().setFlushEachLine(true);

        EXPECT_EQ(graphics.start(), -1);
        EXPECT_FALSE(graphics.isStarted());
        // The program decides what to do with the window.
        EXPECT_NE(graphics.getWindow(), nullptr);

        const std::string log = readFile(folder / qv::LOG_FILE_NAME);
        EXPECT_NE(log.find(": GraphicsManager: unable to load the font qv-font.ttf from the folder " +
                           folder.string() + "\n"),
                  std::string::npos)
            << log;
        qv::LogManager::instance().stop();
        graphics.stop();
        EXPECT_EQ(graphics.getWindow(), nullptr);
        fs::current_path(home);
    }
}

TEST_F(Graphics, SecondStartKeepsTheWindow) {
    sf::RenderWindow* first = graphics.getWindow();
    EXPECT_EQ(graphics.start(), 0);
    EXPECT_EQ(graphics.getWindow(), first);
    EXPECT_TRUE(graphics.isStarted());
}

TEST_F(Graphics, WindowIsTitledSizedAndCentredOnTheDesktop) {
    sf::RenderWindow& window = *graphics.getWindow();
    EXPECT_EQ(window.getSize(), sf::Vector2u(1024, 768));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    char* name = nullptr;
    // Read over a connection of our own: what SFML sent shows there after
    // a moment, so ask until it does or a generous time passes.
    const auto title = [&](const std::string& wanted) {
        std::string text;
        for (int tries = 0; tries < 200 && text != wanted; ++tries) {
            if (tries > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            XSync(display, False);
            name = nullptr;
            if (XFetchName(display, static_cast<::Window>(graphics.getWindow()->getSystemHandle()), &name) != 0 &&
                name != nullptr) {
                text = name;
                XFree(name);
            }
        }
        return text;
    };
    // The engine's own until a game names its window; kept across the
    // window made anew by the fullscreen switch.
    EXPECT_EQ(title("Quorvane"), "Quorvane");
    graphics.setWindowTitle("Ghost Of Tolvak");
    // The next frame's talk with the X server takes the new title along.
    graphics.presentFrame();
    EXPECT_EQ(title("Ghost Of Tolvak"), "Ghost Of Tolvak");
    ASSERT_EQ(graphics.setFullscreen(true), 0);
    EXPECT_EQ(title("Ghost Of Tolvak"), "Ghost Of Tolvak");
    ASSERT_EQ(graphics.setFullscreen(false), 0);
    graphics.setWindowTitle(qv::DEFAULT_WINDOW_TITLE);
    XCloseDisplay(display);

    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2i at = window.getPosition();
    EXPECT_EQ(at.x * 2 + 1024, static_cast<int>(desktop.width));
    EXPECT_EQ(at.y * 2 + 768, static_cast<int>(desktop.height));
    if (desktop.width == 1280 && desktop.height == 1024) {
        EXPECT_EQ(at, sf::Vector2i(128, 128));
    }
}

TEST(GraphicsWindow, OpensAtTheSizeAskedForWhereItFitsTheMonitorAndKeepsItAcrossFullscreen) {
    GraphicsManager& graphics = GraphicsManager::instance();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    ASSERT_EQ(desktop.width, 1280u) << "the tests' screen is 1280 x 1024";
    struct Case {
        sf::Vector2u asked;
        sf::Vector2u opened;
    };
    const Case cases[] = {
        {{0, 0}, {1024, 768}},      // the monitor's choice
        {{1100, 800}, {1100, 800}},  // a size the player left it at
        {{1280, 1024}, {1280, 1024}},
        {{1281, 700}, {1024, 768}},  // too wide for this monitor
        {{900, 1100}, {1024, 768}},  // too tall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked.x) + "x" + std::to_string(c.asked.y));
        graphics.setStartWindowSize(c.asked);
        ASSERT_EQ(graphics.start(), 0);
        sf::RenderWindow& window = *graphics.getWindow();
        EXPECT_EQ(window.getSize(), c.opened);
        EXPECT_EQ(window.getPosition(), sf::Vector2i((1280 - static_cast<int>(c.opened.x)) / 2,
                                                     (1024 - static_cast<int>(c.opened.y)) / 2));
        EXPECT_EQ(graphics.getWindowedSize(), c.opened);
        // The picture fills what its shape can of the window.
        const sf::IntRect picture = qv::graphics::letterboxRect(c.opened, sf::Vector2u(1024, 768));
        EXPECT_EQ(graphics.getWidthPixels(), picture.width);
        EXPECT_EQ(graphics.getHeightPixels(), picture.height);
        ASSERT_EQ(graphics.setFullscreen(true), 0);
        EXPECT_EQ(graphics.getWindowedSize(), c.opened);
        ASSERT_EQ(graphics.setFullscreen(false), 0);
        EXPECT_EQ(window.getSize(), c.opened);
        graphics.stop();
        EXPECT_EQ(graphics.getWindowedSize(), sf::Vector2u(0, 0));
    }
    graphics.setStartWindowSize(sf::Vector2u(0, 0));
}

TEST_F(Graphics, DrawStringPlacesTheTextByItsJustification) {
    struct Case {
        Justification justification;
        float x;
        std::string text;
        int firstColumn;
    };
    const Case cases[] = {
        {Justification::Center, 10, "ABCDE", 8},
        {Justification::Center, 10, "ABCD", 8},
        {Justification::Center, 10, "A", 10},
        {Justification::Right, 10, "XYZ", 7},
        {Justification::Left, 10, "abc", 10},
        {static_cast<Justification>(7), 10, "odd", 10},
        {Justification::Right, 2, "ABCDE", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.x));
        EXPECT_EQ(graphics.drawString(c.justification, Color::Cyan, Vec2(c.x, 3), c.text), 0);
        const int n = static_cast<int>(c.text.size());
        int inside = 0;
        for (int i = 0; i < n; ++i) {
            const int column = c.firstColumn + i;
            if (column < 0) {
                continue;
            }
            ++inside;
            EXPECT_EQ(drawn().charAt(column, 3), c.text[i]) << "column " << column;
            EXPECT_EQ(drawn().at(column, 3).color, Color::Cyan);
        }
        EXPECT_EQ(drawn().drawnCount(), inside);
        EXPECT_EQ(drawn().outsideCount(), n - inside);
        if (c.firstColumn > 0) {
            EXPECT_FALSE(drawn().at(c.firstColumn - 1, 3).drawn);
        }
        EXPECT_FALSE(drawn().at(c.firstColumn + n, 3).drawn);
        graphics.presentFrame();
    }

    EXPECT_EQ(graphics.drawString(Justification::Center, Color::Red, Vec2(10, 3), ""), 0);
    EXPECT_EQ(drawn().drawnCount(), 0);
    EXPECT_EQ(drawn().outsideCount(), 0);
}

TEST_F(Graphics, DrawFramePlacesEveryCharacterSpacesIncluded) {
    struct Case {
        bool centered;
        qv::Frame frame;
        Vec2 at;
        int left;
        int top;
    };
    const Case cases[] = {
        {true, qv::Frame(5, 3, "ab de" "fghij" "klmn "), Vec2(40, 15), 38, 14},
        {true, qv::Frame(4, 3, "abcd" "e gh" "ijkl"), Vec2(40, 15), 38, 14},
        {true, qv::Frame(1, 1, "x"), Vec2(40, 15), 40, 15},
        {false, qv::Frame(5, 3, "ab de" "fghij" "klmn "), Vec2(40, 15), 40, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.text());
        EXPECT_EQ(graphics.drawFrame(c.centered, Color::Green, c.at, c.frame), 0);
        const int width = c.frame.getWidth();
        const int height = c.frame.getHeight();
        for (int r = 0; r < height; ++r) {
            for (int col = 0; col < width; ++col) {
                const qv::CellGrid::Cell cell = drawn().at(c.left + col, c.top + r);
                EXPECT_TRUE(cell.drawn) << col << "," << r;
                EXPECT_EQ(cell.ch, c.frame.text()[r * width + col]) << col << "," << r;
                EXPECT_EQ(cell.color, Color::Green);
            }
        }
        EXPECT_EQ(drawn().drawnCount(), width * height);
        graphics.presentFrame();
    }

    EXPECT_EQ(graphics.drawFrame(true, Color::Red, Vec2(40, 15), qv::Frame()), -1);
    EXPECT_EQ(drawn().drawnCount(), 0);
}

TEST_F(Graphics, DrawFrameStopsAtTheEndOfAShortText) {
    // A frame whose text is shorter than width x height draws what it has.
    EXPECT_EQ(graphics.drawFrame(false, Color::Red, Vec2(0, 0), qv::Frame(3, 2, "abcd")), 0);
    EXPECT_EQ(drawn().rowText(0).substr(0, 3), "abc");
    EXPECT_EQ(drawn().rowText(1).substr(0, 3), "d  ");
    EXPECT_EQ(drawn().drawnCount(), 4);
}

TEST_F(Graphics, ColourOutsideTheTableKeepsTheGlyphColourBeforeIt) {
    struct Case {
        Color before;
        Color odd;
        sf::Color shown;
    };
    const Case cases[] = {
        {Color::Red, static_cast<Color>(12), sf::Color::Red},
        {Color::Blue, static_cast<Color>(-1), sf::Color::Blue},
        {Color::Yellow, static_cast<Color>(99), sf::Color::Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.odd));
        ASSERT_EQ(graphics.drawChar('W', c.before, Vec2(2, 2)), 0);
        ASSERT_EQ(graphics.drawChar('@', c.odd, Vec2(10, 2)), 0);
        ASSERT_EQ(graphics.drawChar('M', c.odd, Vec2(20, 2)), 0);
        EXPECT_EQ(drawn().at(10, 2).color, c.before);
        EXPECT_EQ(drawn().at(20, 2).color, c.before);

        const sf::Image image = capture();
        for (const int column : {10, 20}) {
            const sf::Color most = brightest(image, column * 12, 50, 12, 25);
            EXPECT_EQ(most.r, c.shown.r) << "column " << column;
            EXPECT_EQ(most.g, c.shown.g) << "column " << column;
            EXPECT_EQ(most.b, c.shown.b) << "column " << column;
        }
        graphics.presentFrame();
    }
}

TEST_F(Graphics, EachColourOfTheTableShowsOverTheBlackCell) {
    struct Case {
        Color color;
        sf::Color full;  // a fully covered glyph pixel over the black background
    };
    const Case cases[] = {
        {Color::Black, {0, 0, 0}},          {Color::Red, {255, 0, 0}},
        {Color::Green, {0, 255, 0}},        {Color::Yellow, {255, 255, 0}},
        {Color::Blue, {0, 0, 255}},         {Color::Magenta, {255, 0, 255}},
        {Color::Cyan, {0, 255, 255}},       {Color::White, {255, 255, 255}},
        {Color::WhiteAlpha55, {55, 55, 55}},    {Color::WhiteAlpha105, {105, 105, 105}},
        {Color::WhiteAlpha155, {155, 155, 155}}, {Color::WhiteAlpha175, {175, 175, 175}},
    };
    int column = 0;
    for (const Case& c : cases) {
        graphics.drawChar('M', c.color, Vec2(static_cast<float>(column), 4));
        column += 3;
    }
    const sf::Image image = capture();
    column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.color));
        const sf::Color most = brightest(image, column * 12, 100, 12, 25);
        EXPECT_NEAR(most.r, c.full.r, 1);
        EXPECT_NEAR(most.g, c.full.g, 1);
        EXPECT_NEAR(most.b, c.full.b, 1);
        column += 3;
    }
}

TEST_F(Graphics, SpaceBlacksOutExactlyItsBackgroundRectangle) {
    // Wide glyphs across every edge of the space's background, drawn
    // before it and read back.
    for (const float x : {4.6f, 5.2f}) {
        for (const float y : {4.5f, 5.5f}) {
            graphics.drawChar('W', Color::White, Vec2(x, y));
        }
    }
    const sf::Image field = capture();
    // The space's background covers x 58.8 to 70.8 and y 130 to 155:
    // pixels 59 to 70 across and 130 to 154 down.
    graphics.drawChar(' ', Color::White, Vec2(5, 5));
    const sf::Image after = capture();

    int litAround = 0;
    for (unsigned y = 100; y < 190; ++y) {
        for (unsigned x = 30; x < 100; ++x) {
            const bool inside = x >= 59 && x <= 70 && y >= 130 && y <= 154;
            if (inside) {
                ASSERT_EQ(after.getPixel(x, y), sf::Color::Black) << x << "," << y;
            } else {
                ASSERT_EQ(after.getPixel(x, y), field.getPixel(x, y)) << x << "," << y;
            }
            const bool ring = (x == 58 || x == 71) ? (y >= 130 && y <= 154) : (y == 129 || y == 155) && x >= 59 && x <= 70;
            litAround += ring && field.getPixel(x, y) != sf::Color::Black ? 1 : 0;
        }
    }
    // The edges were tested against drawn pixels, not against black.
    EXPECT_GT(litAround, 10);
}

TEST_F(Graphics, GlyphLandsAtItsOriginWithTheBaselineOneSizeDown) {
    graphics.drawChar('M', Color::Green, Vec2(2, 1));
    const sf::Image image = capture();

    // The glyph's ink lies where its bounds put it with the origin at pixel
    // (24, 25) and the baseline one character size (24) lower.
    const sf::FloatRect bounds = graphics.getFont().getGlyph('M', 24, true).bounds;
    int left = 1024, top = 768, right = -1, bottom = -1;
    for (unsigned y = 0; y < 100; ++y) {
        for (unsigned x = 0; x < 100; ++x) {
            if (image.getPixel(x, y).g > 0) {
                left = std::min<int>(left, x);
                right = std::max<int>(right, x + 1);
                top = std::min<int>(top, y);
                bottom = std::max<int>(bottom, y + 1);
            }
        }
    }
    EXPECT_NEAR(left, 24 + bounds.left, 1.0);
    EXPECT_NEAR(right, 24 + bounds.left + bounds.width, 1.0);
    EXPECT_NEAR(top, 25 + 24 + bounds.top, 1.0);
    EXPECT_NEAR(bottom, 25 + 24 + bounds.top + bounds.height, 1.0);
    EXPECT_GT(bounds.width, 12.0f);  // wider than its cell
}

TEST_F(Graphics, PositionsOutsideTheGridAreCountedButStillDrawn) {
    struct Case {
        Vec2 at;
        int column;  // -1: counted as outside
        int row;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0}, 0, 0},         {{79.9f, 29.5f}, 79, 29}, {{12.5f, 30}, 12, 30},
        {{80, 5}, -1, 0},       {{85, 5}, -1, 0},         {{-0.5f, 5}, -1, 0},
        {{3, 31}, -1, 0},       {{1e9f, -1e9f}, -1, 0},   {{nan, 2}, -1, 0},
    };
    int outside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(graphics.drawChar('#', Color::Yellow, c.at), 0);
        if (c.column < 0) {
            ++outside;
        } else {
            EXPECT_EQ(drawn().charAt(c.column, c.row), '#');
        }
        EXPECT_EQ(drawn().outsideCount(), outside);
    }

    // Columns 80 to 85 and row 30 reach into the 1024 x 768 window.
    for (int column = 80; column <= 85; column += 5) {
        graphics.drawChar('M', Color::Yellow, Vec2(static_cast<float>(column), 10));
    }
    graphics.drawChar('M', Color::Yellow, Vec2(30, 30));
    const sf::Image image = capture();
    EXPECT_EQ(brightest(image, 960, 250, 12, 25), sf::Color(255, 255, 0, 0));
    EXPECT_EQ(brightest(image, 1020, 250, 4, 25), sf::Color(255, 255, 0, 0));
    EXPECT_EQ(brightest(image, 360, 750, 12, 18), sf::Color(255, 255, 0, 0));
}

TEST_F(Graphics, ViewOriginShiftsWhatIsDrawn) {
    qv::WorldManager::instance().setView(qv::Box(Vec2(10, 5), 80, 30));
    graphics.drawChar('Q', Color::Magenta, Vec2(12, 7));
    graphics.drawString(Justification::Left, Color::Magenta, Vec2(10, 5), "ab");
    graphics.drawChar('z', Color::Magenta, Vec2(9, 7));
    EXPECT_EQ(drawn().charAt(2, 2), 'Q');
    EXPECT_EQ(drawn().rowText(0).substr(0, 2), "ab");
    EXPECT_EQ(drawn().outsideCount(), 1);

    const sf::Image image = capture();
    EXPECT_EQ(brightest(image, 24, 50, 12, 25), sf::Color(255, 0, 255, 0));
    EXPECT_EQ(brightest(image, 144, 175, 12, 25), sf::Color(0, 0, 0, 0));
}

TEST_F(Graphics, PresentShowsTheFrameThenStartsAnEmptyOne) {
    graphics.presentFrame();
    graphics.drawChar('a', Color::Red, Vec2(1, 1));
    graphics.drawChar('b', Color::Red, Vec2(1, 1));
    graphics.drawChar('c', static_cast<Color>(12), Vec2(2, 1));
    EXPECT_EQ(graphics.shownCells().drawnCount(), 0);
    graphics.presentFrame();
    EXPECT_EQ(graphics.shownCells().charAt(1, 1), 'b');
    EXPECT_EQ(graphics.shownCells().at(2, 1).color, Color::Red);
    EXPECT_EQ(graphics.shownCells().drawnCount(), 2);
    EXPECT_EQ(drawn().drawnCount(), 0);
    // The window is cleared to black for the next frame.
    EXPECT_EQ(litPixels(capture()), 0);

    graphics.presentFrame();
    EXPECT_EQ(graphics.shownCells().drawnCount(), 0);
}

// The picture's rectangle in window pixels, rounded as SFML rounds a viewport
// for drawing.
sf::IntRect viewportPixels(sf::Vector2u window, const sf::FloatRect& viewport) {
    const float width = static_cast<float>(window.x);
    const float height = static_cast<float>(window.y);
    return sf::IntRect(static_cast<int>(0.5f + width * viewport.left), static_cast<int>(0.5f + height * viewport.top),
                       static_cast<int>(0.5f + width * viewport.width),
                       static_cast<int>(0.5f + height * viewport.height));
}

std::string describe(const sf::IntRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

// The extent of the pixels that are not black; width 0 when there are none.
sf::IntRect litExtent(const sf::Image& image) {
    int left = static_cast<int>(image.getSize().x), top = static_cast<int>(image.getSize().y), right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color pixel = image.getPixel(x, y);
            if ((pixel.r | pixel.g | pixel.b) != 0) {
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                bottom = std::max(bottom, static_cast<int>(y));
            }
        }
    }
    return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

bool samePixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    return bytes == 0 || std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

// The decorations the window asks a window manager for (SFML's Motif hints):
// 0 for a borderless window; -1 when the window has no such hints.
long motifDecorations(const sf::Window& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return -1;
    }
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    long decorations = -1;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (hints != None &&
        XGetWindowProperty(display, static_cast<::Window>(window.getSystemHandle()), hints, 0, 5, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 3) {
        // flags, functions, decorations, ...
        decorations = reinterpret_cast<long*>(data)[2];
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return decorations;
}

TEST(GraphicsLetterbox, PictureFillsTheLargestCentredRectangleOfItsShapeInWholePixels) {
    struct Case {
        unsigned width, height;
        sf::IntRect picture;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}},      // as opened
        {2048, 1536, {0, 0, 2048, 1536}},    // the same shape, larger
        {800, 600, {0, 0, 800, 600}},        // and smaller
        {1600, 900, {200, 0, 1200, 900}},    // wider: bars left and right
        {1920, 1080, {240, 0, 1440, 1080}},  //
        {1280, 1024, {0, 32, 1280, 960}},    // taller: bars above and below
        {1025, 768, {0, 0, 1024, 768}},      // a pixel to spare goes right
        {1024, 769, {0, 0, 1024, 768}},      // or below
        {1001, 700, {34, 0, 933, 700}},      // 933.3 px wide, rounded
        {999, 1001, {0, 126, 999, 749}},     // 749.25 px high, rounded
        {10000, 100, {4933, 0, 133, 100}},   // very wide
        {100, 10000, {0, 4962, 100, 75}},    // very tall
        {3, 1, {1, 0, 1, 1}},                // tiny: a pixel still shows
        {1, 1, {0, 0, 1, 1}},
    };
    const sf::Vector2u picture(1024, 768);
    for (const Case& c : cases) {
        const sf::Vector2u window(c.width, c.height);
        const sf::FloatRect viewport = qv::graphics::letterboxViewport(window, picture);
        EXPECT_EQ(describe(viewportPixels(window, viewport)), describe(c.picture)) << c.width << "x" << c.height;
    }
    // No size to divide by: the whole window, whatever it becomes.
    for (const sf::Vector2u window : {sf::Vector2u(0, 0), sf::Vector2u(0, 768), sf::Vector2u(1024, 0)}) {
        EXPECT_EQ(qv::graphics::letterboxViewport(window, picture), sf::FloatRect(0, 0, 1, 1)) << window.x << "x" << window.y;
    }
}

TEST(GraphicsCells, ThePictureTakesTheWindowsSizeWithWholePixelCellsAndGlyphsToMatch) {
    struct Case {
        unsigned width, height;
        bool letterbox;
        sf::IntRect picture;  // in the window's pixels
        float cellWidth, cellHeight;
        unsigned characterSize;
    };
    const Case cases[] = {
        {1024, 768, true, {0, 0, 1024, 768}, 12, 25, 24},        // as today
        {2048, 1536, true, {0, 0, 2048, 1536}, 25, 51, 50},      // twice as large
        {1920, 1080, true, {240, 0, 1440, 1080}, 18, 36, 36},    // fullscreen HD: bars left and right
        {3840, 2160, true, {480, 0, 2880, 2160}, 36, 72, 72},    // 4K
        {1280, 1024, true, {0, 32, 1280, 960}, 16, 32, 32},      // bars above and below
        {1024, 743, true, {16, 0, 991, 743}, 12, 24, 24},        // a window shrunk by a panel
        {800, 600, true, {0, 0, 800, 600}, 10, 20, 20},          // smaller than today
        {1600, 900, false, {0, 0, 1600, 900}, 20, 30, 40},       // stretched: the whole window
        {3, 1, true, {1, 0, 1, 1}, 1, 1, 2},                     // tiny: still a cell of a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        qv::graphics::CellGeometry geometry;
        geometry.setLetterbox(c.letterbox);
        geometry.layOut(sf::Vector2u(c.width, c.height));
        EXPECT_EQ(describe(geometry.pictureRect()), describe(c.picture));
        EXPECT_EQ(geometry.pictureSize(), sf::Vector2u(c.picture.width, c.picture.height));
        EXPECT_EQ(geometry.cellWidth(), c.cellWidth);
        EXPECT_EQ(geometry.cellHeight(), c.cellHeight);
        EXPECT_EQ(geometry.characterSize(), c.characterSize);
        EXPECT_EQ(geometry.cellsToPixels(Vec2(80, 30)), Vec2(80 * c.cellWidth, 30 * c.cellHeight));
        // A window of no size keeps the picture.
        geometry.layOut(sf::Vector2u(0, 0));
        EXPECT_EQ(describe(geometry.pictureRect()), describe(c.picture));
    }
}

TEST_F(Graphics, AResizedWindowDrawsThePictureAtItsOwnSizeBetweenBlackBars) {
    const auto drawCorners = [this] {
        graphics.drawChar('M', Color::White, Vec2(0, 0));
        graphics.drawChar('M', Color::Red, Vec2(79, 29));
        graphics.drawString(Justification::Center, Color::Yellow, Vec2(40, 15), "centre");
    };
    drawCorners();
    const sf::Image before = graphics.capturePicture();
    graphics.presentFrame();

    sf::RenderWindow& window = *graphics.getWindow();
    window.setSize(sf::Vector2u(1600, 900));
    graphics.fitViewToWindow();
    // The GL driver takes up a new window size when a frame is shown.
    graphics.presentFrame();
    drawCorners();
    const sf::Image whole = capture();
    ASSERT_EQ(whole.getSize(), sf::Vector2u(1600, 900));
    // 1200 x 900 from x = 200, cells of 15 x 30 pixels, glyphs at size 30,
    // one picture pixel to a window pixel.
    EXPECT_EQ(window.getView().getSize(), sf::Vector2f(1200, 900));
    EXPECT_EQ(graphics.getWidthPixels(), 1200);
    EXPECT_EQ(graphics.getHeightPixels(), 900);
    EXPECT_EQ(graphics.cellsToPixels(Vec2(1, 1)), Vec2(15, 30));
    const sf::IntRect lit = litExtent(whole);
    const sf::FloatRect m = graphics.getFont().getGlyph('M', 30, true).bounds;
    EXPECT_NEAR(lit.left, 200 + m.left, 1.0);
    EXPECT_NEAR(lit.top, 30 + m.top, 1.0);
    // The last column's wide glyph ends at the picture's edge.
    EXPECT_GT(200 + 79 * 15 + m.left + m.width, 1400.0f);
    EXPECT_EQ(lit.left + lit.width, 1400);
    EXPECT_NEAR(lit.top + lit.height, 29 * 30 + 30 + m.top + m.height, 1.0);
    EXPECT_EQ(brightest(whole, 0, 0, 200, 900), sf::Color(0, 0, 0, 0)) << "the left bar";
    EXPECT_EQ(brightest(whole, 1400, 0, 200, 900), sf::Color(0, 0, 0, 0)) << "the right bar";

    const sf::Image picture = graphics.capturePicture();
    EXPECT_EQ(picture.getSize(), sf::Vector2u(1200, 900));
    EXPECT_EQ(litPixels(picture), litPixels(whole));
    graphics.presentFrame();

    // Back at 1024 x 768, the picture is today's again, pixel for pixel.
    window.setSize(sf::Vector2u(1024, 768));
    graphics.fitViewToWindow();
    graphics.presentFrame();
    drawCorners();
    EXPECT_TRUE(samePixels(graphics.capturePicture(), before));
    graphics.presentFrame();
}

TEST_F(Graphics, WithoutTheLetterboxAResizedWindowIsFilledAndMouseCellsFollow) {
    sf::RenderWindow& window = *graphics.getWindow();
    window.setSize(sf::Vector2u(1600, 900));
    graphics.setLetterbox(false);
    graphics.presentFrame();
    EXPECT_EQ(window.getView().getViewport(), sf::FloatRect(0, 0, 1, 1));
    // The picture is the whole window, its cells 20 x 30 pixels.
    const sf::Vector2f corner = graphics.windowToPicture(sf::Vector2i(1600, 900));
    EXPECT_EQ(corner, sf::Vector2f(1600, 900));
    EXPECT_EQ(graphics.cellsToPixels(Vec2(1, 1)), Vec2(20, 30));
    graphics.setLetterbox(true);
    EXPECT_EQ(window.getView().getViewport(),
              qv::graphics::letterboxViewport(sf::Vector2u(1600, 900), sf::Vector2u(1024, 768)));
    EXPECT_EQ(graphics.cellsToPixels(Vec2(1, 1)), Vec2(15, 30));
    window.setSize(sf::Vector2u(1024, 768));
    graphics.fitViewToWindow();
    graphics.presentFrame();
}

TEST_F(Graphics, FullscreenFillsTheDesktopAndBackRestoresTheWindowWithItsFont) {
    const auto drawText = [this] {
        graphics.drawString(Justification::Left, Color::Cyan, Vec2(3, 4), "Ghost of Tolvak");
        graphics.drawChar('@', Color::Magenta, Vec2(79, 29));
    };
    sf::RenderWindow* window = graphics.getWindow();
    const long windowDecorations = motifDecorations(*window);
    drawText();
    const sf::Image before = graphics.capturePicture();
    graphics.presentFrame();
    ASSERT_GT(litPixels(before), 500);

    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u desktopSize(desktop.width, desktop.height);
    ASSERT_EQ(graphics.setFullscreen(true), 0);
    EXPECT_TRUE(graphics.isFullscreen());
    EXPECT_EQ(graphics.getWindow(), window);
    EXPECT_EQ(window->getSize(), desktopSize);
    EXPECT_EQ(window->getPosition(), sf::Vector2i(0, 0));
    EXPECT_EQ(motifDecorations(*window), 0);
    const sf::FloatRect fitted = qv::graphics::letterboxViewport(desktopSize, sf::Vector2u(1024, 768));
    const sf::IntRect area = viewportPixels(desktopSize, fitted);
    // Drawn at the screen's size, not scaled.
    EXPECT_EQ(window->getView().getSize(), sf::Vector2f(static_cast<float>(area.width), static_cast<float>(area.height)));
    EXPECT_EQ(window->getView().getViewport(), fitted);
    // Switching to what it is already changes nothing.
    EXPECT_EQ(graphics.setFullscreen(true), 0);
    EXPECT_EQ(window->getSize(), desktopSize);

    drawText();
    const sf::Image full = graphics.capturePicture();
    EXPECT_EQ(full.getSize(), sf::Vector2u(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
    // The font's glyphs draw at the larger cells' size.
    const double scale = static_cast<double>(graphics.cellsToPixels(Vec2(1, 1)).x) / 12.0;
    EXPECT_GT(scale, 1.0);
    EXPECT_GT(litPixels(full), litPixels(before) * scale);
    EXPECT_LT(litPixels(full), litPixels(before) * scale * scale);
    graphics.presentFrame();

    ASSERT_EQ(graphics.setFullscreen(false), 0);
    EXPECT_FALSE(graphics.isFullscreen());
    EXPECT_EQ(window->getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(window->getPosition(), sf::Vector2i((static_cast<int>(desktop.width) - 1024) / 2,
                                                  (static_cast<int>(desktop.height) - 768) / 2));
    EXPECT_EQ(motifDecorations(*window), windowDecorations);
    EXPECT_NE(windowDecorations, 0);
    EXPECT_EQ(window->getView().getViewport(), sf::FloatRect(0, 0, 1, 1));
    drawText();
    EXPECT_TRUE(samePixels(graphics.capturePicture(), before));
    graphics.presentFrame();
    EXPECT_EQ(graphics.shownCells().charAt(3, 4), 'G');
}

TEST_F(Graphics, ARequestedCaptureGetsThePictureOfTheNextShownFrameOnce) {
    int calls = 0;
    sf::Image got;
    graphics.requestCapture([&](const sf::Image& picture) {
        ++calls;
        got = picture;
    });
    EXPECT_TRUE(graphics.captureRequested());
    graphics.drawString(Justification::Left, Color::Green, Vec2(10, 10), "frame one");
    const sf::Image drawn = graphics.capturePicture();
    graphics.drawChar('!', Color::Red, Vec2(20, 10));
    const sf::Image expected = graphics.capturePicture();
    ASSERT_FALSE(samePixels(drawn, expected));
    graphics.presentFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(graphics.captureRequested());
    EXPECT_TRUE(samePixels(got, expected));

    graphics.presentFrame();
    EXPECT_EQ(calls, 1);
    // A request left when the window goes is dropped with it.
    graphics.requestCapture([&](const sf::Image&) { ++calls; });
    graphics.stop();
    EXPECT_FALSE(graphics.captureRequested());
    ASSERT_EQ(graphics.start(), 0);
    graphics.presentFrame();
    EXPECT_EQ(calls, 1);
}

// The batch must show exactly what one shape and one text drawn per cell show,
// at every window size: glyphs as crisp as the font rasterised at the cells'
// size, wide bold glyphs covered by the next cell's background, the darkness
// edges where the cells put them.
class GraphicsAgainstReference : public Graphics, public ::testing::WithParamInterface<sf::Vector2u> {
protected:
    void SetUp() override {
        Graphics::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        graphics.getWindow()->setSize(GetParam());
        graphics.fitViewToWindow();
        graphics.presentFrame();
        const Vec2 cell = graphics.cellsToPixels(Vec2(1, 1));
        reference = std::make_unique<qvtest::ReferenceRenderer>(graphics.getFont(), cell.x, cell.y);
    }

    struct Cell {
        char ch;
        Color color;
        Vec2 at;
    };

    // Draws the cells both ways and counts the pixels that differ by more
    // than one grey level in a channel. flushAt: cells after which the
    // engine puts its batch on the window in the middle of the frame.
    void compare(const std::vector<Cell>& cells, const std::vector<std::size_t>& flushAt = {}) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            graphics.drawChar(cells[i].ch, cells[i].color, cells[i].at);
            if (std::find(flushAt.begin(), flushAt.end(), i) != flushAt.end()) {
                graphics.flushBatch();
            }
        }
        const sf::Image batched = capture();
        graphics.presentFrame();

        // Drawn into the window past the engine, which may keep its picture
        // there, so on black, and the engine told.
        sf::RenderWindow& window = *graphics.getWindow();
        window.clear(sf::Color::Black);
        graphics.invalidate();
        for (const Cell& c : cells) {
            reference->drawChar(window, c.ch, c.color, c.at);
        }
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        const sf::Image drawnOneByOne = texture.copyToImage();
        window.display();
        window.clear(sf::Color::Black);

        ASSERT_EQ(batched.getSize(), drawnOneByOne.getSize());
        int differing = 0;
        int worst = 0;
        for (unsigned y = 0; y < batched.getSize().y; ++y) {
            for (unsigned x = 0; x < batched.getSize().x; ++x) {
                const sf::Color a = batched.getPixel(x, y);
                const sf::Color b = drawnOneByOne.getPixel(x, y);
                const int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, diff);
                differing += diff > 1 ? 1 : 0;
            }
        }
        // sf::Text moves its glyph by a transform, the batch adds the
        // position in: at 4K the rounding differs at a pixel or two (seen: one
        // pixel two grey levels off). None at today's size.
        const long pixels = static_cast<long>(batched.getSize().x) * static_cast<long>(batched.getSize().y);
        EXPECT_LE(differing, pixels / 1000000) << "worst channel difference " << worst;
        EXPECT_LE(worst, 2);
        lit = litPixels(batched);
    }

    // Every row that reaches into the window and six columns past the grid,
    // all colours, now and then one outside the table, spaces and the wide
    // glyphs that spill into the next cell.
    static std::vector<Cell> variedGrid() {
        std::vector<Cell> cells;
        const std::string glyphs = "W@#M mw&%| .,:;'\"!?01289AZaz{}[]<>~^_-+=*/\\ \t\r";
        int k = 0;
        for (int row = 0; row < qv::CellGrid::ROWS; ++row) {
            for (int column = 0; column < 86; ++column) {
                const char ch = glyphs[static_cast<std::size_t>(k * 7 + row) % glyphs.size()];
                const int colour = (k % 17 == 16) ? 12 : (k % 19 == 18) ? -1 : k % 12;
                cells.push_back(
                    {ch, static_cast<Color>(colour), Vec2(static_cast<float>(column), static_cast<float>(row))});
                ++k;
            }
        }
        return cells;
    }

    std::unique_ptr<qvtest::ReferenceRenderer> reference;
    int lit = 0;
};

TEST_P(GraphicsAgainstReference, VariedGridInReadingOrder) {
    std::vector<Cell> cells = variedGrid();
    // Overdrawn cells, fractional positions, a byte above 127, off the window.
    cells.push_back({'@', Color::Red, Vec2(10.5f, 3.5f)});
    cells.push_back({'W', Color::WhiteAlpha105, Vec2(10, 3)});
    cells.push_back({static_cast<char>(0xE9), Color::Green, Vec2(40.25f, 12)});
    cells.push_back({'W', Color::WhiteAlpha55, Vec2(-0.5f, 0)});
    cells.push_back({'W', Color::Red, Vec2(-3, -2)});
    cells.push_back({'W', Color::Red, Vec2(90, 40)});
    compare(cells);
    EXPECT_GT(lit, 50000);  // not a blank against a blank
}

TEST_P(GraphicsAgainstReference, VariedGridBackwardsWithMidFrameFlushes) {
    std::vector<Cell> cells = variedGrid();
    std::reverse(cells.begin(), cells.end());
    cells.front().color = Color::Cyan;  // both start from a colour of the table
    compare(cells, {5, 700, 701, 1999});
    EXPECT_GT(lit, 50000);
}

TEST_P(GraphicsAgainstReference, SpacesOverTextLikeTheDarknessMask) {
    std::vector<Cell> cells;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 80; ++column) {
            cells.push_back({static_cast<char>('A' + (row + column) % 26), static_cast<Color>(1 + column % 11),
                             Vec2(static_cast<float>(column), static_cast<float>(row))});
        }
    }
    // Dark everywhere but a lit hole, at a third of a cell off the grid,
    // and a few glyphs drawn over the dark afterwards.
    for (int row = 0; row < 31; ++row) {
        for (int column = 0; column < 81; ++column) {
            const int dx = column - 40;
            const int dy = row - 15;
            if (dx * dx + 4 * dy * dy > 150) {
                cells.push_back({' ', Color::Black, Vec2(column - 0.33f, row + 0.4f)});
            }
        }
    }
    cells.push_back({'@', Color::WhiteAlpha175, Vec2(3.5f, 2.5f)});
    cells.push_back({' ', Color::Black, Vec2(3.9f, 2.9f)});
    compare(cells, {2399});
    EXPECT_GT(lit, 5000);
}

// Today's window, full HD and 4K fullscreen, smaller, and an odd size.
INSTANTIATE_TEST_SUITE_P(WindowSizes, GraphicsAgainstReference,
                         ::testing::Values(sf::Vector2u(1024, 768), sf::Vector2u(1920, 1080), sf::Vector2u(3840, 2160),
                                           sf::Vector2u(800, 600), sf::Vector2u(1366, 743)),
                         [](const ::testing::TestParamInfo<sf::Vector2u>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
