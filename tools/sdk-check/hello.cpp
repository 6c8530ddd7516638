// The smallest game on the installed engine: a lit "@" walked with the arrow
// keys; Escape or closing the window ends it, and so does QV_HELLO_FRAMES
// frames when set (for scripts).
#include <cstdlib>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>

namespace {

class Walker : public qv::Object {
public:
    explicit Walker(int frames) : frameLimit(frames) {
        setPosition(qv::Vec2(40, 15));
        setSolidMode(qv::SolidMode::Passable);
    }
    int handleEvent(const qv::Event& event) override {
        if (event.getType() == qv::STEP_EVENT) {
            if (frameLimit > 0 && static_cast<const qv::EventStep&>(event).getStepCount() >= frameLimit) {
                qv::GameManager::instance().setGameOver();
            }
            return 1;
        }
        if (event.getType() != qv::KEYBOARD_EVENT) {
            return 0;
        }
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        if (key.getKeyboardAction() != qv::KeyboardAction::KeyPressed) {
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
    void draw() override { qv::GraphicsManager::instance().drawChar('@', qv::Color::Yellow, getPosition()); }

private:
    int frameLimit;
};

}  // namespace

int main() {
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0) {
        return 1;
    }
    const char* frames = std::getenv("QV_HELLO_FRAMES");
    new Walker(frames != nullptr ? std::atoi(frames) : 0);
    qv::LogManager::instance().write("Hello from the installed engine");
    game.run();
    game.stop();
    return 0;
}
