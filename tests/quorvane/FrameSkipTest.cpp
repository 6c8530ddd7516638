#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <SFML/Graphics.hpp>

#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/Justification.h>
#include <quorvane/UnpacedClock.h>
#include <quorvane/WorldManager.h>
#include "support/PrivateDisplay.h"
#include "support/ScriptedInput.h"
#include "support/ShownPicture.h"

namespace {

using qv::Color;
using qv::GraphicsManager;
using qv::Vec2;
using namespace std::chrono_literals;

// A frame equal to the one on the window is left there: these tests look at
// what the X server shows, frame by frame, on a server of their own. Each
// runs painting changed frames whole and painting only their changes.
class FrameSkip : public ::testing::TestWithParam<bool> {
protected:
    qvtest::PrivateDisplay display;
    // The repaint interval runs on it: time passes only when a test says.
    qv::platform::UnpacedClock clock;

    void SetUp() override {
        qv::WorldManager::instance().setView(qv::Box(Vec2(0, 0), 80, 30));
        graphics.setClock(&clock);
        graphics.setPaintChangesOnly(inPart());
        ASSERT_EQ(graphics.start(), 0);
        ASSERT_NE(graphics.getWindow(), nullptr) << "tests need a display (run under xvfb-run)";
        // No repaint for time's sake unless a test asks for one: a busy
        // machine may take long between two frames.
        graphics.setRepaintInterval(std::chrono::hours(1));
        if (inPart() && !graphics.paintsChangesOnly()) {
            GTEST_SKIP() << "this GL driver cannot show part of a window";
        }
    }
    void TearDown() override {
        // Leaves no cells shown, as a new window starts.
        graphics.presentFrame();
        graphics.stop();
        graphics.setRepaintInterval(500ms);
        graphics.setPaintChangesOnly(true);
        graphics.setClock(nullptr);
    }

    static bool inPart() { return GetParam(); }

    // A line of text, a glyph and a space over the text; the last cell as
    // given, or the glyph drawn last.
    static void scene() { drawScene('@', Color::Red, Vec2(40, 15), false); }
    static void drawScene(char ch, Color color, Vec2 at, bool glyphLast) {
        GraphicsManager& graphics = GraphicsManager::instance();
        graphics.drawString(qv::Justification::Left, Color::Cyan, Vec2(3, 4), "Ghost of Tolvak");
        if (glyphLast) {
            graphics.drawChar(' ', Color::Black, Vec2(5.5f, 4));
            graphics.drawChar(ch, color, at);
            return;
        }
        graphics.drawChar(ch, color, at);
        graphics.drawChar(' ', Color::Black, Vec2(5.5f, 4));
    }

    // Draws a frame and shows it; true when it was painted. picture gets
    // what the frame looks like, drawn, and the window must show it.
    bool show(const std::function<void()>& draw, sf::Image* picture = nullptr) {
        const std::uint64_t before = graphics.paintedFrames();
        draw();
        const sf::Image drawn = graphics.capturePicture();
        graphics.presentFrame();
        const sf::Image shown = qvtest::shownPicture(*graphics.getWindow());
        EXPECT_EQ(shown.getSize(), sf::Vector2u(1024, 768)) << "the window is not wholly on the screen";
        EXPECT_EQ(qvtest::differingPixels(shown, drawn), 0) << "the window does not show the frame";
        if (picture != nullptr) {
            *picture = drawn;
        }
        return graphics.paintedFrames() != before;
    }

    GraphicsManager& graphics = GraphicsManager::instance();
};

TEST_P(FrameSkip, AFrameEqualToTheLastIsLeftOnTheWindowWithItsCells) {
    sf::Image first;
    EXPECT_TRUE(show(scene, &first));
    EXPECT_GT(qvtest::litPixels(first), 1000);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(show(scene)) << "frame " << frame;
        // The cells read back as from a frame painted.
        EXPECT_EQ(graphics.shownCells().rowText(4).substr(3, 15), "Gh st of Tolvak");
        EXPECT_EQ(graphics.shownCells().charAt(40, 15), '@');
        EXPECT_EQ(graphics.drawnCells().drawnCount(), 0);
    }
    // Nor drawn for a reading: the window still shows the frame painted.
    scene();
    graphics.presentFrame();
    EXPECT_EQ(qvtest::differingPixels(qvtest::shownPicture(*graphics.getWindow()), first), 0);
    EXPECT_EQ(graphics.paintedFrames(), 1u);
}

TEST_P(FrameSkip, AnyChangeToWhatIsDrawnIsPainted) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        // Other quads, or in another order, but none of them where they
        // overlap another: painted in part, nothing needs painting.
        bool samePicture;
    };
    GraphicsManager& g = graphics;
    // The same number of quads as the scene unless said.
    const Case cases[] = {
        {"a character changed", [] { drawScene('#', Color::Red, Vec2(40, 15), false); }, false},
        {"a colour changed", [] { drawScene('@', Color::Green, Vec2(40, 15), false); }, false},
        {"the same cell, a third of a cell over", [] { drawScene('@', Color::Red, Vec2(40.33f, 15), false); }, false},
        {"a glyph beyond the grid's columns", [] { drawScene('@', Color::Red, Vec2(83, 10), false); }, false},
        {"a glyph half off the window", [] { drawScene('@', Color::Red, Vec2(-0.5f, 2), false); }, false},
        {"the glyph drawn after the space", [] { drawScene('@', Color::Red, Vec2(40, 15), true); }, true},
        {"a space more, over part of the glyph", [&g] { scene(); g.drawChar(' ', Color::Black, Vec2(40.5f, 15)); },
         false},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(scene);
        EXPECT_FALSE(show(scene));
        const bool painted = !(inPart() && c.samePicture);
        EXPECT_EQ(show(c.draw), painted);
        EXPECT_FALSE(show(c.draw));
        EXPECT_EQ(show(scene), painted);
    }
}

TEST_P(FrameSkip, AnUnchangedFrameIsPaintedAfterInvalidationAViewChangeOrTheRepaintInterval) {
    struct Case {
        const char* what;
        std::function<void()> before;  // between the frame left and the next
    };
    GraphicsManager& g = graphics;
    qvtest::ScriptedInput input;
    const Case cases[] = {
        {"invalidate", [&g] { g.invalidate(); }},
        {"the view fitted to the window anew", [&g] { g.fitViewToWindow(); }},
        {"the window gained the focus",
         [&input] {
             input.queueFocus(true);
             qv::InputManager::instance().pollInput(input);
         }},
        {"to fullscreen", [&g] { ASSERT_EQ(g.setFullscreen(true), 0); }},
        {"back from fullscreen",
         [&g] {
             ASSERT_EQ(g.setFullscreen(true), 0);
             scene();
             g.presentFrame();
             ASSERT_EQ(g.setFullscreen(false), 0);
         }},
        {"the repaint interval passed",
         [&g, this] {
             g.setRepaintInterval(50ms);
             clock.sleepMs(50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(scene);
        ASSERT_FALSE(show(scene));
        c.before();
        const std::uint64_t before = graphics.paintedFrames();
        scene();
        graphics.presentFrame();
        EXPECT_EQ(graphics.paintedFrames(), before + 1);
        if (graphics.isFullscreen()) {
            ASSERT_EQ(graphics.setFullscreen(false), 0);
        } else {
            // And shows what it drew.
            show(scene);
        }
        graphics.setRepaintInterval(std::chrono::hours(1));
    }
    // No interval: every frame is painted, as when frames were never left.
    graphics.setRepaintInterval(0ms);
    EXPECT_TRUE(show(scene));
    EXPECT_TRUE(show(scene));
}

TEST_P(FrameSkip, ACaptureOfALeftFrameGetsItsPictureAndTheNextFrameStartsBlack) {
    sf::Image painted;
    show(scene, &painted);
    int calls = 0;
    sf::Image captured;
    graphics.requestCapture([&](const sf::Image& picture) {
        ++calls;
        captured = picture;
    });
    EXPECT_FALSE(show(scene));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(qvtest::differingPixels(captured, painted), 0);

    // Drawn into the window for a reading and then left: the next frame
    // shows only its own drawing.
    scene();
    graphics.flushBatch();
    graphics.presentFrame();
    EXPECT_EQ(graphics.paintedFrames(), 1u);
    const auto alone = [this] { graphics.drawChar('M', Color::Yellow, Vec2(60, 20)); };
    sf::Image single;
    EXPECT_TRUE(show(alone, &single));
    ASSERT_EQ(single.getSize(), sf::Vector2u(1024, 768));
    int lit = 0;
    for (unsigned y = 0; y < 768; ++y) {
        for (unsigned x = 0; x < 1024; ++x) {
            const sf::Color pixel = single.getPixel(x, y);
            if ((pixel.r | pixel.g | pixel.b) != 0) {
                ++lit;
                ASSERT_TRUE(x >= 700 && x < 740 && y >= 500 && y < 560) << "lit outside the M at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(lit, 30);
}

TEST_P(FrameSkip, AChangedFrameIsShownOnlyWhereItChangedUntilTheRepaintInterval) {
    show(scene);
    // Far from anything drawn: a changed frame painted whole covers it, one
    // painted in part leaves it until the whole window is shown again.
    const sf::IntRect mark(900, 650, 40, 40);
    qvtest::paintOver(*graphics.getWindow(), mark);
    drawScene('#', Color::Red, Vec2(40, 15), false);
    const sf::Image drawn = graphics.capturePicture();
    graphics.presentFrame();
    sf::Image shown = qvtest::shownPicture(*graphics.getWindow());
    EXPECT_EQ(qvtest::differingPixels(shown, drawn), inPart() ? mark.width * mark.height : 0);
    EXPECT_EQ(shown.getPixel(910, 660), inPart() ? sf::Color::White : sf::Color::Black);
    // The '#' is on the window either way.
    EXPECT_EQ(graphics.shownCells().charAt(40, 15), '#');

    graphics.setRepaintInterval(50ms);
    clock.sleepMs(49);
    drawScene('#', Color::Red, Vec2(40, 15), false);
    graphics.presentFrame();
    EXPECT_EQ(qvtest::differingPixels(qvtest::shownPicture(*graphics.getWindow()), drawn),
              inPart() ? mark.width * mark.height : 0)
        << "shown whole before the interval passed";
    clock.sleepMs(1);
    drawScene('#', Color::Red, Vec2(40, 15), false);
    graphics.presentFrame();
    EXPECT_EQ(qvtest::differingPixels(qvtest::shownPicture(*graphics.getWindow()), drawn), 0);
}

TEST_P(FrameSkip, AFramePaintedInPartShowsWhatPaintingItWholeShows) {
    if (!inPart()) {
        GTEST_SKIP() << "painting whole is what this compares with";
    }
    // A full grid of glyphs in every colour under moving blocks, spaces a
    // fraction of a cell off the grid as the darkness lies, and glyphs
    // half off the window: each step changes some of it.
    const auto step = [this](int k) {
        const std::string glyphs = "W@#M mw&%|.,:;'!?01289AZaz{}[]<>~^_-+=*/\\";
        for (int row = 0; row < 31; ++row) {
            for (int column = 0; column < 86; ++column) {
                const bool moves = row % 3 == k % 3 && row >= 8 && row < 17 && column >= 20 && column < 50;
                const int n = row * 86 + column + (moves ? k : 0);
                graphics.drawChar(glyphs[static_cast<std::size_t>(n * 7) % glyphs.size()], static_cast<Color>(n % 12),
                                  Vec2(static_cast<float>(column), static_cast<float>(row)));
            }
        }
        for (int i = 0; i < 40; ++i) {
            graphics.drawChar(' ', Color::Black,
                              Vec2(static_cast<float>((k * 5 + i) % 80) + 0.5f, static_cast<float>(3 + i % 8)));
        }
        graphics.drawString(qv::Justification::Left, Color::WhiteAlpha105,
                            Vec2(static_cast<float>(k % 70), static_cast<float>(20 + k % 5)), "##########");
        graphics.drawChar('@', Color::Yellow, Vec2(-0.5f + static_cast<float>(k % 2) * 86.0f, 12.0f + k));
    };
    struct Case {
        const char* what;
        sf::Vector2u size;  // of the window
        bool letterbox;
    };
    // Drawn at the window's own size, never scaled: painted in part at every size.
    const Case cases[] = {
        {"the window as it opens", {1024, 768}, true},
        {"taller: bars above and below", {1024, 900}, true},
        {"larger", {1200, 900}, true},
        {"between bars left and right", {1100, 700}, true},
        {"stretched over the window", {1100, 700}, false},
        {"smaller", {800, 600}, true},
    };
    sf::RenderWindow& window = *graphics.getWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.setSize(c.size);
        window.setPosition(sf::Vector2i(0, 0));
        graphics.setLetterbox(c.letterbox);
        // Shown whole once, as a new size is.
        for (int k = 0; k < 2; ++k) {
            step(0);
            graphics.presentFrame();
        }
        ASSERT_TRUE(graphics.paintsChangesOnly());
        const std::uint64_t picture = static_cast<std::uint64_t>(graphics.getWidthPixels()) *
                                      static_cast<std::uint64_t>(graphics.getHeightPixels());
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            const std::uint64_t pixels = graphics.paintedPixels();
            step(k);
            graphics.presentFrame();
            EXPECT_LT(graphics.paintedPixels() - pixels, picture);
            const sf::Image stepped = qvtest::shownPicture(window);
            ASSERT_EQ(stepped.getSize(), c.size) << "the window is not wholly on the screen";
            graphics.invalidate();
            step(k);
            graphics.presentFrame();
            EXPECT_EQ(qvtest::differingPixels(stepped, qvtest::shownPicture(window)), 0);
        }
    }
    graphics.setLetterbox(true);
}

TEST_P(FrameSkip, AWindowResizedBeforeTheProgramHearsOfItIsShownWithoutAnXError) {
    // The GL driver sizes its buffers at a swap from the window's real size;
    // SFML still gives the old one. Shown in part over the old size, the X
    // server refuses the copy, and Xlib's handler would end the program.
    sf::RenderWindow& window = *graphics.getWindow();
    show(scene);
    qvtest::resizeThroughX(window, sf::Vector2u(1024, 700));
    graphics.setRepaintInterval(0ms);
    scene();
    graphics.presentFrame();
    graphics.setRepaintInterval(std::chrono::hours(1));
    for (int frame = 0; frame < 3; ++frame) {
        scene();
        graphics.presentFrame();
    }
    EXPECT_EQ(window.getSize(), sf::Vector2u(1024, 768)) << "SFML heard of the new size";

    // Once the events are read the picture is fitted to the new size and
    // shown as drawn.
    sf::Event event;
    for (int tries = 0; tries < 100 && window.getSize() != sf::Vector2u(1024, 700); ++tries) {
        while (window.pollEvent(event)) {
        }
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(window.getSize(), sf::Vector2u(1024, 700));
    graphics.fitViewToWindow();
    for (int frame = 0; frame < 3; ++frame) {
        scene();
        const sf::Image drawn = graphics.capturePicture();
        graphics.presentFrame();
        const sf::Image shown = qvtest::shownPicture(window);
        ASSERT_EQ(shown.getSize(), sf::Vector2u(1024, 700));
        const sf::IntRect area = window.getViewport(window.getView());
        sf::Image inView;
        inView.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
        inView.copy(shown, 0, 0, area);
        EXPECT_EQ(qvtest::differingPixels(inView, drawn), 0) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, FrameSkip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ChangesOnly" : "Whole";
                         });

}  // namespace
