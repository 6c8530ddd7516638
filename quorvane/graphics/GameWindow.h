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

    /// Opens the window, centred in the work area of the monitor under the
    /// pointer (else the primary one): at the size asked for where it fits
    /// there, else the largest whole multiple of 1024 x 768 within 85 % of
    /// it (fittingWindowSize); 1024 x 768 when no monitor can be read. True
    /// when it opened. A window already open is kept.
    bool open(sf::Vector2u wanted = sf::Vector2u());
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

    /// How a fullscreen switch went.
    enum class Switch {
        None,      ///< no window, or it already was so
        Asked,     ///< the window manager was asked; the window resizes when it answers
        MadeAnew,  ///< the window was made anew (a new GL context)
    };
    /// Fullscreen on the monitor that holds the window, and back where it
    /// was. With a window manager that offers it, asked of it the EWMH way
    /// (_NET_WM_STATE_FULLSCREEN), so that panels go and other monitors stay
    /// free; without one, the window is made anew borderless over the whole
    /// screen, and back at the size and place it had.
    Switch setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen; }
    /// The window's size out of fullscreen: now, or to come back to.
    sf::Vector2u windowedSize() const;

private:
    class ContextHold;

    void setUp();

    std::unique_ptr<sf::RenderWindow> window;
    // Keeps SFML's per-thread context bookkeeping alive while the window
    // lives; destroyed before the window.
    std::unique_ptr<ContextHold> contextHold;
    std::string title;
    bool fullscreen = false;
    // Fullscreen by the window manager: the same window, which it sizes.
    bool askedFullscreen = false;
    bool keyRepeat = true;
    // The window's size and place when it went fullscreen, to come back to.
    sf::Vector2u sizeBefore;
    sf::Vector2i placeBefore;
};

}  // namespace graphics
}  // namespace qv

#endif
