#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include <quorvane/Color.h>
#include <quorvane/EventView.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "game/BatteryView.h"
#include "game/HidingPlace.h"
#include "game/Mask.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"

namespace {

using qv::KeyCode;
using qv::Vec2;

// The first row below the HUD's three rows.
constexpr int FIRST_ROW = 3;
constexpr int LAST_ROW = 30;

// Cells a lit rectangle covers, inclusive, as the screen shows them.
struct Lit {
    int left;
    int right;
    int top;
    int bottom;
};

class Darkness : public qvtest::FrameHarness {
protected:
    // A full screen of '#' on layer 2, the highest layer the darkness must
    // cover: every cell the mask leaves alone shows '#', every masked one ' '.
    void makeBackdrop() {
        loadFixtureSprite("battery-backdrop.txt", "battery-backdrop");
        auto* backdrop = new qv::Object;
        backdrop->uncenter();
        backdrop->setSprite(qv::ResourceManager::instance().findSprite("battery-backdrop"), true);
        backdrop->setPosition(Vec2(0, 0));
        backdrop->setLayer(2);
        backdrop->setSolidMode(qv::SolidMode::Passable);
    }

    // As the level does it: the player first, then the mask, then room 0.
    void makeLevel(Vec2 at) {
        makeBackdrop();
        player = new Player;
        player->setRoomNumber(0);
        player->setPosition(at);
        new Mask;
        qv::WorldManager::instance().setRoom(0);
    }

    void setLevel(int value) {
        qv::GameManager::instance().broadcast(qv::EventView("Battery Level", value, false));
    }

    // Rows FIRST_ROW..LAST_ROW as they should look with the darkness
    // shifted by shift columns: only the lit rectangle, shifted, shows; the
    // shake uncovers no column at the edges.
    static std::string expectedRow(const Lit& lit, int row, int shift) {
        std::string text(qv::CellGrid::COLUMNS, ' ');
        for (int at = 0; at < qv::CellGrid::COLUMNS; ++at) {
            const int x = at - shift;
            if (x >= lit.left && x <= lit.right && row >= lit.top && row <= lit.bottom) {
                text[at] = '#';
            }
        }
        return text;
    }

    void expectScreen(const Lit& lit, int shift, const std::string& what) {
        for (int row = FIRST_ROW; row <= LAST_ROW; ++row) {
            EXPECT_EQ(screen().rowText(row), expectedRow(lit, row, shift)) << what << ", row " << row;
        }
    }

    Player* player = nullptr;
};

struct LightCase {
    const char* name;
    Vec2 player;
    int battery;
    Lit lit;
};

void PrintTo(const LightCase& c, std::ostream* out) { *out << c.name; }

class LitRectangle : public Darkness, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LitRectangle, GrowsWithTheBattery) {
    const LightCase c = GetParam();
    makeLevel(c.player);
    frame();  // step 0 drains; step 1 does not
    setLevel(c.battery);
    frame();
    ASSERT_EQ(player->getBatteryView()->getValue(), c.battery);

    expectScreen(c.lit, 0, "battery " + std::to_string(c.battery));
    // The masked cells are drawn black, and the HUD stays on top.
    const qv::CellGrid::Cell dark = screen().at(qv::CellGrid::COLUMNS - 1, LAST_ROW);
    EXPECT_TRUE(dark.drawn);
    EXPECT_EQ(dark.color, qv::Color::Black);
    EXPECT_GE(screen().find(1, "Battery Level " + std::to_string(c.battery)), 0) << screen().rowText(1);
}

// Half height r: 2.5 up to battery 9, then battery / 18 + 2.5; half width 2r.
INSTANTIATE_TEST_SUITE_P(Darkness, LitRectangle,
                         ::testing::Values(
                             // r 2.5: columns 35..45, rows 12.5..17.5
                             LightCase{"Battery9", Vec2(40, 15), 9, Lit{35, 45, 13, 17}},
                             LightCase{"Battery0", Vec2(40, 15), 0, Lit{35, 45, 13, 17}},
                             // r 3.06: columns 33.9..46.1, rows 11.9..18.1
                             LightCase{"Battery10", Vec2(40, 15), 10, Lit{34, 46, 12, 18}},
                             // r 5.28: columns 29.4..50.6, rows 9.7..20.3
                             LightCase{"Battery50", Vec2(40, 15), 50, Lit{30, 50, 10, 20}},
                             // r 8.06: columns 23.9..56.1, rows 6.9..23.1
                             LightCase{"Battery100", Vec2(40, 15), 100, Lit{24, 56, 7, 23}},
                             // Off the grid centre: columns 35.5..45.5, rows 13..18
                             LightCase{"OffCentre", Vec2(40.5f, 15.5f), 9, Lit{36, 45, 13, 18}},
                             // In a corner, the light reaches row 30
                             LightCase{"Corner", Vec2(2, 28), 100, Lit{0, 18, 20, 30}}),
                         [](const ::testing::TestParamInfo<LightCase>& info) { return info.param.name; });

TEST_F(Darkness, ShakesByAColumnEverySecondFrameWhileHaunted) {
    makeLevel(Vec2(40, 15));
    frame(2);  // steps 0, 1; battery 99 gives r 8
    const Lit lit{24, 56, 7, 23};
    expectScreen(lit, 0, "calm");

    player->setHaunted(true);
    // From step 2: 0 becomes 1, then flips on even steps only.
    const int shifts[] = {1, 1, -1, -1, 1, 1, -1};
    for (const int shift : shifts) {
        const int step = qv::GameManager::instance().getStepCount();
        frame();
        expectScreen(lit, shift, "haunted, step " + std::to_string(step));
    }

    player->setHaunted(false);
    frame();
    expectScreen(lit, 0, "after the chase");
}

TEST_F(Darkness, StillLightsAroundAHiddenPlayer) {
    loadFixtureSprite("battery-hideout.txt", "battery-hideout");
    makeLevel(Vec2(40, 15));
    auto* hideout = new HidingPlace;
    hideout->setSprite(qv::ResourceManager::instance().findSprite("battery-hideout"), true);
    hideout->setPosition(Vec2(50, 15));
    hideout->setRoomNumber(0);
    qv::WorldManager::instance().setRoom(0);

    // Walk 6 columns right (0.75 a frame), towards the hiding place.
    press(KeyCode::D);
    frame(8);
    release(KeyCode::D);
    frame();
    ASSERT_EQ(player->getPosition(), Vec2(46, 15));
    const int startStep = qv::GameManager::instance().getStepCount();
    ASSERT_LT(startStep, 23);
    setLevel(10);
    frame();
    expectScreen(Lit{40, 52, 12, 18}, 0, "battery 10, visible");

    tap(KeyCode::H);
    frame();
    ASSERT_FALSE(player->isActive());
    expectScreen(Lit{40, 52, 12, 18}, 0, "battery 10, hidden");

    // The battery drains on step 25 while the player hides: the light shrinks.
    frame(26 - qv::GameManager::instance().getStepCount());
    ASSERT_EQ(player->getBatteryView()->getValue(), 9);
    ASSERT_FALSE(player->isActive());
    expectScreen(Lit{41, 51, 13, 17}, 0, "battery 9, hidden");
}

// The real first room, as the player sees it in pixels: the walls' bold
// glyphs reach past the grid's last column, and the grid leaves a strip at
// the window's right (or, at 1440 x 1080, ends at the picture's edge);
// nothing of them may show in the dark.
class DarkWindow : public qvtest::FrameHarness, public ::testing::WithParamInterface<sf::Vector2u> {
protected:
    // Lit pixels outside the lit rectangle's pixels (grown by a cell on
    // each side for the glyphs that overflow into it), below the HUD's
    // three rows, which are drawn over the darkness.
    int litOutside(const sf::Image& picture, const Lit& lit, int shift) const {
        const Vec2 cell = qv::GraphicsManager::instance().cellsToPixels(Vec2(1, 1));
        const int cellWidth = static_cast<int>(cell.x);
        const int cellHeight = static_cast<int>(cell.y);
        const int left = (lit.left + shift - 1) * cellWidth;
        const int right = (lit.right + shift + 2) * cellWidth;
        const int top = (lit.top - 1) * cellHeight;
        const int bottom = (lit.bottom + 2) * cellHeight;
        int count = 0;
        for (unsigned y = 0; y < picture.getSize().y; ++y) {
            for (unsigned x = 0; x < picture.getSize().x; ++x) {
                const int px = static_cast<int>(x);
                const int py = static_cast<int>(y);
                const bool hud = py < 3 * cellHeight + cellHeight / 5;
                if (hud || (px >= left && px < right && py >= top && py < bottom)) {
                    continue;
                }
                const sf::Color c = picture.getPixel(x, y);
                count += c.r + c.g + c.b > 30 ? 1 : 0;
            }
        }
        return count;
    }
    sf::Image shot() {
        sf::Image picture;
        qv::GraphicsManager::instance().requestCapture([&picture](const sf::Image& p) { picture = p; });
        frame();
        if (const char* keep = std::getenv("QV_KEEP_SHOT")) {
            picture.saveToFile(keep);
        }
        return picture;
    }
};

TEST_P(DarkWindow, NothingOfTheRoomShowsOutsideTheLitRectangleToTheWindowsEdges) {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    graphics.getWindow()->setSize(GetParam());
    graphics.fitViewToWindow();
    loadResources();
    (new StoryScreen())->buildLevel();
    frame(2);
    const qv::ObjectArray players = qv::WorldManager::instance().objectsOfType("Player");
    ASSERT_EQ(players.getCount(), 1);
    auto* player = static_cast<Player*>(players[0]);
    qv::GameManager::instance().broadcast(qv::EventView("Battery Level", 10, false));
    frame();
    const Vec2 at = player->getPosition();
    // Battery 10: r 3.05, the lit cells 6 columns and 3 rows either side.
    const Lit lit{static_cast<int>(at.x) - 6, static_cast<int>(at.x) + 6, static_cast<int>(at.y) - 3,
                  static_cast<int>(at.y) + 3};
    const sf::Image calm = shot();
    ASSERT_EQ(calm.getSize(), GetParam());
    EXPECT_EQ(litOutside(calm, lit, 0), 0);

    // Shaking, the darkness moves a column either way and still covers the edges.
    player->setHaunted(true);
    for (int i = 0; i < 4; ++i) {
        const sf::Image shaken = shot();
        EXPECT_EQ(litOutside(shaken, lit, 1), 0) << "frame " << i;
    }
}

// Today's window, and one whose picture the grid fills to its right edge.
INSTANTIATE_TEST_SUITE_P(Sizes, DarkWindow, ::testing::Values(sf::Vector2u(1024, 768), sf::Vector2u(1440, 1080)),
                         [](const ::testing::TestParamInfo<sf::Vector2u>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
