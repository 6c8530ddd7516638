#include <quorvane/graphics/GameWindow.h>

#include <SFML/Window/GlResource.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <quorvane/EngineConstants.h>
#include <quorvane/graphics/X11Desktop.h>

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

bool GameWindow::open(sf::Vector2u wanted) {
    if (window) {
        return true;
    }
    sf::IntRect monitor;
    sf::IntRect workArea;
    const bool known = X11Desktop().pointerMonitor(monitor, workArea);
    const sf::Vector2u area(static_cast<unsigned>(workArea.width), static_cast<unsigned>(workArea.height));
    sf::Vector2u size = known ? fittingWindowSize(area) : fittingWindowSize(sf::Vector2u());
    if (wanted.x > 0 && wanted.y > 0 && (!known || (wanted.x <= area.x && wanted.y <= area.y))) {
        size = wanted;
    }
    window = std::make_unique<sf::RenderWindow>(sf::VideoMode(size.x, size.y, 32), title, WINDOW_STYLE,
                                                sf::ContextSettings());
    if (!window->isOpen()) {
        window.reset();
        return false;
    }
    contextHold = std::make_unique<ContextHold>();
    fullscreen = false;
    askedFullscreen = false;
    setUp();
    // SFML centres a new window with the screen width as the vertical
    // offset too; place it ourselves.
    if (known) {
        window->setPosition(sf::Vector2i(workArea.left + (workArea.width - static_cast<int>(size.x)) / 2,
                                         workArea.top + (workArea.height - static_cast<int>(size.y)) / 2));
    } else {
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        window->setPosition(sf::Vector2i((static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2,
                                         (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2));
    }
    return true;
}

void GameWindow::close() {
    keyRepeat = true;
    fullscreen = false;
    askedFullscreen = false;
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

GameWindow::Switch GameWindow::setFullscreen(bool on) {
    if (!window || on == fullscreen) {
        return Switch::None;
    }
    if (on) {
        sizeBefore = window->getSize();
        placeBefore = window->getPosition();
    }
    const X11Desktop desktop;
    if (on ? desktop.managesFullscreen() : askedFullscreen) {
        // The window manager sizes the window, and puts it back.
        desktop.askFullscreen(static_cast<unsigned long>(window->getSystemHandle()), on);
        fullscreen = on;
        askedFullscreen = on;
        return Switch::Asked;
    }
    const sf::VideoMode desktopMode = sf::VideoMode::getDesktopMode();
    const sf::VideoMode mode = on ? sf::VideoMode(desktopMode.width, desktopMode.height, 32)
                                  : sf::VideoMode(sizeBefore.x, sizeBefore.y, 32);
    const sf::Uint32 style = on ? static_cast<sf::Uint32>(sf::Style::None) : WINDOW_STYLE;
    // The window is made anew in place: the same object, a new context, the
    // font's pages kept in SFML's shared context. The hold goes first as at close.
    contextHold.reset();
    window->create(mode, title, style, sf::ContextSettings());
    contextHold = std::make_unique<ContextHold>();
    fullscreen = on;
    setUp();
    window->setPosition(on ? sf::Vector2i(0, 0) : placeBefore);
    return Switch::MadeAnew;
}

sf::Vector2u GameWindow::windowedSize() const {
    if (fullscreen) {
        return sizeBefore;
    }
    return window ? window->getSize() : sf::Vector2u();
}

void GameWindow::setUp() {
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    window->setKeyRepeatEnabled(keyRepeat);
    // Asked of each new window's context: a fullscreen switch makes one.
    window->setActive(true);
}

}  // namespace graphics
}  // namespace qv
