#ifndef QV_DESKTOP_CONTROLS_H
#define QV_DESKTOP_CONTROLS_H

#include <ctime>
#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include <SFML/Graphics/Image.hpp>

#include "engine/InputSource.h"

namespace qv {

// The keys every game on the engine answers the same way, taken out of the
// input before the game sees it: F11 or Alt+Enter switches fullscreen, F12
// saves a screenshot, M mutes and unmutes all sound. Everything else passes
// through from the inner source.
//
// A game must not see a key stuck down by a switch: each key it saw pressed
// gets a KeyReleased then, and while still held it reads as not held, its
// real release is dropped, until it is pressed again.
class DesktopControls : public InputSource {
public:
    explicit DesktopControls(InputSource& inner);

    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isButtonPressed(sf::Mouse::Button button) override;
    sf::Vector2i mousePosition() override;

    // Screenshots are named "<prefix>-YYYYMMDD-HHMMSS.png"; "quorvane" until set.
    static void setScreenshotPrefix(const std::string& prefix);
    static const std::string& getScreenshotPrefix();

private:
    // True when the event was a desktop key's and is not for the game.
    bool take(const sf::Event& event);
    void switchFullscreen();
    static void switchSound();
    static void requestScreenshot();

    InputSource& inner;
    // Releases made up at a switch, handed out before the next inner event.
    std::deque<sf::Event> madeUp;
    // Keys the game saw pressed and not yet released.
    std::set<sf::Keyboard::Key> down;
    // Keys held past a switch (or Enter of Alt+Enter): not held for the game
    // until pressed again.
    std::set<sf::Keyboard::Key> hidden;
};

// "<prefix>-YYYYMMDD-HHMMSS.png" for a local time.
std::string screenshotFileName(const std::string& prefix, const std::tm& localTime);

// Where screenshots go: the XDG pictures folder when set and a folder, else
// Pictures in the home folder when there is one, else the working folder.
// Null stands for a variable that is not set.
std::filesystem::path screenshotFolder(const char* xdgPicturesDir, const char* home,
                                       const std::filesystem::path& workingFolder);

// folder/name, or with "-2", "-3", ... before the extension while that name is taken.
std::filesystem::path unusedScreenshotPath(const std::filesystem::path& folder, const std::string& name);

// Writes the picture as a PNG and logs where it went or why it did not;
// true when it was saved.
bool saveScreenshot(const sf::Image& picture, const std::filesystem::path& path);

}  // namespace qv

#endif
