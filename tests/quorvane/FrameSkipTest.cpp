#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <SFML/Graphics.hpp>

#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/Justification.h>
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
// what the X server shows, frame by frame, on a server of their own.
class FrameSkip : public ::testing::Test {
protected:
    qvtest::PrivateDisplay display;

    void SetUp() override {
        qv::WorldManager::instance().setView(qv::Box(Vec2(0, 0), 80, 30));
        ASSERT_EQ(graphics.start(), 0);
        ASSERT_NE(graphics.getWindow(), nullptr) << "tests need a display (run under xvfb-run)";
        // No repaint for time's sake unless a test asks for one: a busy
        // machine may take long between two frames.
        graphics.setRepaintInterval(std::chrono::hours(1));
    }
    void TearDown() override {
        // Leaves no cells shown, as a new window starts.
        graphics.presentFrame();
        graphics.stop();
        graphics.setRepaintInterval(500ms);
    }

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

TEST_F(FrameSkip, AFrameEqualToTheLastIsLeftOnTheWindowWithItsCells) {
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

TEST_F(FrameSkip, AnyChangeToWhatIsDrawnIsPainted) {
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    GraphicsManager& g = graphics;
    // The same number of quads as the scene unless said.
    const Case cases[] = {
        {"a character changed", [] { drawScene('#', Color::Red, Vec2(40, 15), false); }},
        {"a colour changed", [] { drawScene('@', Color::Green, Vec2(40, 15), false); }},
        {"the same cell, a third of a cell over", [] { drawScene('@', Color::Red, Vec2(40.33f, 15), false); }},
        {"a glyph beyond the grid's columns", [] { drawScene('@', Color::Red, Vec2(83, 10), false); }},
        {"a glyph half off the window", [] { drawScene('@', Color::Red, Vec2(-0.5f, 2), false); }},
        {"the glyph drawn after the space", [] { drawScene('@', Color::Red, Vec2(40, 15), true); }},
        {"a space more, over part of the glyph", [&g] { scene(); g.drawChar(' ', Color::Black, Vec2(40.5f, 15)); }},
        {"nothing", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(scene);
        EXPECT_FALSE(show(scene));
        EXPECT_TRUE(show(c.draw));
        EXPECT_FALSE(show(c.draw));
        EXPECT_TRUE(show(scene));
    }
}

TEST_F(FrameSkip, AnUnchangedFrameIsPaintedAfterInvalidationAViewChangeOrTheRepaintInterval) {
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
         [&g] {
             g.setRepaintInterval(50ms);
             std::this_thread::sleep_for(60ms);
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

TEST_F(FrameSkip, ACaptureOfALeftFrameGetsItsPictureAndTheNextFrameStartsBlack) {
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

}  // namespace
