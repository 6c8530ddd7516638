#include "game/PauseControl.h"

#include <string>
#include <vector>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/SolidMode.h>
#include <quorvane/WorldManager.h>
#include "game/KeyBindings.h"
#include "game/Player.h"

namespace {

// The box, in view cells: centred on the 80 x 30 grid.
constexpr int BOX_LEFT = 25;
constexpr int BOX_TOP = 10;
constexpr int BOX_WIDTH = 30;
constexpr int BOX_HEIGHT = 9;

struct BoxLine {
    int row;  // below the box's top
    qv::Color color;
    std::string text;
};

// Told by words and by the frame's shape; the colours only help. The keys
// by their names on the player's keyboard: the first two pause keys (the
// Pause key itself is a pad's Start more often than a key) and give up's.
std::vector<BoxLine> boxLines() {
    const KeyBindings& keys = KeyBindings::inForce();
    const std::vector<BoundKey>& pause = keys.keysOf(PlayAction::Pause);
    std::string goOn = pause.front().label();
    if (pause.size() > 1) {
        goOn += " or " + pause[1].label();
    }
    return {
        {2, qv::Color::Yellow, "PAUSED"},
        {4, qv::Color::White, goOn + ": go on"},
        {6, qv::Color::White, keys.keysOf(PlayAction::GiveUp).front().label() + ": give up"},
    };
}

}  // namespace

PauseControl::PauseControl() {
    setType("PauseControl");
    setSolidMode(qv::SolidMode::Passable);
    setRoomNumber(-1);
    // Over the darkness and the HUD.
    setLayer(4);
    setRunsWhilePaused(true);
}

PauseControl::~PauseControl() {
    // Play that ends while paused (the window closed, a new screen) leaves
    // no paused world behind.
    qv::GameManager::instance().setPaused(false);
}

int PauseControl::handleEvent(const qv::Event& event) {
    qv::GameManager& game = qv::GameManager::instance();
    if (event.getType() == qv::FOCUS_EVENT) {
        if (!static_cast<const qv::EventFocus&>(event).isGained()) {
            game.setPaused(true);
        }
        return 1;
    }
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
    if (keyboard.getKeyboardAction() != qv::KeyboardAction::KeyPressed) {
        return 0;
    }
    // In play a key that walks does nothing else; paused, nothing walks.
    const KeyBindings& keys = KeyBindings::inForce();
    if (game.isPaused() ? keys.bound(PlayAction::Pause, keyboard) : keys.means(PlayAction::Pause, keyboard)) {
        game.setPaused(!game.isPaused());
        return 1;
    }
    if (game.isPaused() && keys.bound(PlayAction::GiveUp, keyboard)) {
        // The player does not hear it while paused: the give-up is done here.
        game.setPaused(false);
        Player::giveUp();
        return 1;
    }
    return 0;
}

void PauseControl::draw() {
    if (!qv::GameManager::instance().isPaused()) {
        return;
    }
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    const qv::Vec2 corner = qv::WorldManager::instance().getView().getOrigin();
    const auto at = [&corner](int column, int row) {
        return qv::Vec2(corner.x + static_cast<float>(column), corner.y + static_cast<float>(row));
    };
    const int right = BOX_LEFT + BOX_WIDTH - 1;
    const int bottom = BOX_TOP + BOX_HEIGHT - 1;
    for (int row = BOX_TOP; row <= bottom; ++row) {
        for (int column = BOX_LEFT; column <= right; ++column) {
            const bool side = column == BOX_LEFT || column == right;
            const bool edge = row == BOX_TOP || row == bottom;
            const char ch = side && edge ? '+' : edge ? '-' : side ? '|' : ' ';
            graphics.drawChar(ch, edge || side ? qv::Color::White : qv::Color::Black, at(column, row));
        }
    }
    const int middle = BOX_LEFT + BOX_WIDTH / 2;
    for (const BoxLine& line : boxLines()) {
        graphics.drawString(qv::Justification::Center, line.color, at(middle, BOX_TOP + line.row), line.text);
    }
}
