#include "game/Mask.h"

#include <cmath>

#include <quorvane/Box.h>
#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventStep.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/SolidMode.h>
#include "game/BatteryView.h"
#include "game/Player.h"

Mask::Mask() : player(nullptr) {
    setType("Mask");
    setPosition(qv::Vec2(0.0f, 0.0f));
    setLayer(3);
    setSolidMode(qv::SolidMode::Passable);
    uncenter();
    setBox(qv::Box(qv::Vec2(0.0f, 0.0f), 80.0f, 30.0f));
    setRoomNumber(-1);

    // The level always makes the player before the mask.
    player = Player::findActive();
}

int Mask::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::STEP_EVENT) {
        return 0;
    }
    const auto& step = static_cast<const qv::EventStep&>(event);

    if (player->isHaunted()) {
        if (jitter == 0.0f) {
            jitter = 1.0f;
        } else if (step.getStepCount() % 2 == 0) {
            jitter = jitter == 1.0f ? -1.0f : 1.0f;
        }
    } else {
        jitter = 0.0f;
    }

    const int battery = player->getBatteryView()->getValue();
    if (battery >= 0 && battery <= 9) {
        radius = 2.5f;
    } else {
        radius = static_cast<float>(battery) / 18.0f + 2.5f;
    }

    // Followed even while the player hides.
    lightCenter = player->getPosition();
    return 1;
}

void Mask::draw() {
    const float cx = lightCenter.x;
    const float cy = lightCenter.y;
    const float r = radius;
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    // Dark to the picture's edges: the grid may leave a strip right and
    // below, cell backgrounds sit a little left of and below their glyphs,
    // bold glyphs overflow their cells, and the shake moves it all a column.
    // So the darkness reaches a cell beyond the picture on every side, also
    // where the grid fills it exactly (1440 x 1080, 2880 x 2160).
    const qv::Vec2 cell = graphics.cellsToPixels(qv::Vec2(1.0f, 1.0f));
    const int lastColumn = static_cast<int>(std::floor(static_cast<float>(graphics.getWidthPixels()) / cell.x)) + 1;
    const int lastRow = static_cast<int>(std::floor(static_cast<float>(graphics.getHeightPixels()) / cell.y)) + 1;
    for (int x = -1; x <= lastColumn; ++x) {
        for (int y = -1; y <= lastRow; ++y) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            if (cx - 2 * r <= fx && fx <= cx + 2 * r && cy - r <= fy && fy <= cy + r) {
                continue;
            }
            graphics.drawChar(' ', qv::Color::Black, qv::Vec2(fx + jitter, fy));
        }
    }
}
