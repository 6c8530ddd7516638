#include <quorvane/graphics/GameWindow.h>

#include <SFML/Window/GlResource.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <quorvane/EngineConstants.h>

namespace qv {
namespace graphics {

namespace {

// SFML's title bar, resize and close flags: its default style.
constexpr sf::Uint32 WINDOW_STYLE = 7;

}  // namespace

// Without a holder, SFML creates and frees its per-thread context record
// around every texture bind: twice a frame (the batch's draw and the clear).
// Holding one while the window's context is current makes those binds free.
class GameWindow::ContextHold : private sf::GlResource {
    TransientContextLock lock;
};

GameWindow::GameWindow() : title(DEFAULT_WINDOW_TITLE) {}

GameWindow::~GameWindow() { close(); }

bool GameWindow::open(sf::Vector2u size) {
    if (window) {
        return true;
    }
    window = std::make_unique<sf::RenderWindow>(sf::VideoMode(size.x, size.y, 32), title, WINDOW_STYLE,
                                                sf::ContextSettings());
    if (!window->isOpen()) {
        window.reset();
        return false;
    }
    contextHold = std::make_unique<ContextHold>();
    fullscreen = false;
    setUp();
    return true;
}

void GameWindow::close() {
    keyRepeat = true;
    fullscreen = false;
    contextHold.reset();
    if (window) {
        window->close();
        window.reset();
    }
}

void GameWindow::setTitle(const std::string& newTitle) {
    title = newTitle;
    if (window) {
        window->setTitle(title);
    }
}

void GameWindow::setKeyRepeatEnabled(bool enabled) {
    keyRepeat = enabled;
    if (window) {
        window->setKeyRepeatEnabled(enabled);
    }
}

bool GameWindow::setFullscreen(bool on) {
    if (!window) {
        return false;
    }
    if (on == fullscreen) {
        return true;
    }
    if (on) {
        windowedSize = window->getSize();
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::VideoMode mode =
        on ? sf::VideoMode(desktop.width, desktop.height, 32) : sf::VideoMode(windowedSize.x, windowedSize.y, 32);
    const sf::Uint32 style = on ? static_cast<sf::Uint32>(sf::Style::None) : WINDOW_STYLE;
    // The window is made anew in place: the same object, a new context, the
    // font's pages kept in SFML's shared context. The hold goes first as at close.
    contextHold.reset();
    window->create(mode, title, style, sf::ContextSettings());
    contextHold = std::make_unique<ContextHold>();
    fullscreen = on;
    setUp();
    return true;
}

void GameWindow::setUp() {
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
}

}  // namespace graphics
}  // namespace qv
