// The smallest game on the installed engine: a ship, a sprite from a text
// file, moved with the arrow keys; Escape or closing the window ends it, and
// so do QV_HELLO_FRAMES frames when set (for scripts).
#include <cstdlib>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>
#include <quorvane/ResourceManager.h>

namespace {

class Ship : public qv::Object {
public:
    explicit Ship(int frames) : frameLimit(frames) {
        setType("Ship");
        setSprite(qv::ResourceManager::instance().findSprite("ship"));  // null: not drawn
        setAnimationDelay(15);
        setPosition(qv::Vec2(40, 15));
    }
    int handleEvent(const qv::Event& event) override {
        if (event.getType() == qv::STEP_EVENT) {
            const int step = static_cast<const qv::EventStep&>(event).getStepCount();
            if (frameLimit > 0 && step >= frameLimit) {
                qv::GameManager::instance().setGameOver();
            }
            return 1;
        }
        if (event.getType() != qv::KEYBOARD_EVENT) {
            return 0;
        }
        // KeyDown comes every frame a key is held: the ship moves while it is.
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        if (key.getKeyboardAction() != qv::KeyboardAction::KeyDown) {
            return 1;
        }
        qv::Vec2 at = getPosition();
        switch (key.getKey()) {
            case qv::KeyCode::ArrowLeft: at.x -= 1; break;
            case qv::KeyCode::ArrowRight: at.x += 1; break;
            case qv::KeyCode::ArrowUp: at.y -= 1; break;
            case qv::KeyCode::ArrowDown: at.y += 1; break;
            case qv::KeyCode::Escape: qv::GameManager::instance().setGameOver(); break;
            default: break;
        }
        setPosition(at);
        return 1;
    }

private:
    int frameLimit;
};

}  // namespace

int main() {
    qv::GraphicsManager::instance().setWindowTitle("Hello Quorvane");
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0) {  // the log says why
        return 1;
    }
    qv::ResourceManager::instance().loadSprite("ship.txt", "ship");
    const char* frames = std::getenv("QV_HELLO_FRAMES");
    new Ship(frames != nullptr ? std::atoi(frames) : 0);
    qv::LogManager::instance().write("Hello from the installed engine");
    game.run();
    game.stop();
    return 0;
}
