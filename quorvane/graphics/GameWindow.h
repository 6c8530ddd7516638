#ifndef QV_GRAPHICS_GAME_WINDOW_H
#define QV_GRAPHICS_GAME_WINDOW_H

#include <memory>
#include <string>

#include <SFML/Graphics/RenderWindow.hpp>

namespace qv {
namespace graphics {

/// The game's one window: opened at a size, titled, placed on the desktop,
/// switched to fullscreen and back. Every window it makes gets the same
/// set-up (no cursor, vertical sync, the key repeat asked for, its context
/// current); what is drawn into it is not its business.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens a window of that size, centred on the desktop; true when it
    /// opened. A window already open is kept.
    bool open(sf::Vector2u size);
    /// Closes the window; the next one starts windowed with key repeat on.
    void close();
    /// The window, or null.
    sf::RenderWindow* get() const { return window.get(); }

    /// Kept across the window made anew for the fullscreen switch.
    ///@{
    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title; }
    void setKeyRepeatEnabled(bool enabled);
    ///@}

    /// Makes the window anew, borderless over the desktop, or windowed at
    /// the size it had before; false without a window. Nothing happens when
    /// it is already so.
    bool setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen; }

private:
    class ContextHold;

    void setUp();

    std::unique_ptr<sf::RenderWindow> window;
    // Keeps SFML's per-thread context bookkeeping alive while the window
    // lives; destroyed before the window.
    std::unique_ptr<ContextHold> contextHold;
    std::string title;
    bool fullscreen = false;
    bool keyRepeat = true;
    // The window's size when it went fullscreen, to come back to.
    sf::Vector2u windowedSize;
};

}  // namespace graphics
}  // namespace qv

#endif
