#ifndef QV_DESKTOP_CONTROLS_H
#define QV_DESKTOP_CONTROLS_H

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include <quorvane/FilteringInputSource.h>

namespace qv {

/// The keys every game on the engine answers the same way, taken out of the
/// input before the game sees it: F11 or Alt+Enter switches fullscreen, F12
/// saves a screenshot, M mutes and unmutes all sound. Everything else passes
/// through from the inner source.
///
/// A game must not see a key stuck down by a switch or by the window losing
/// the focus: each key it saw pressed gets a KeyReleased then, and while
/// still held it reads as not held, its real release is dropped, until it is
/// pressed again.
///
/// The focus loss itself reaches the game (as qv::EventFocus) only while the
/// focus pause is on, so that a game can pause its world then; a recording
/// holds it only in that case and replays the same whatever the setting.
/// The focus coming back is passed on only after a loss that was. Every
/// loss counts: the input stack merges the window's changes of a pass
/// below (a loss regained in the same pass is none).
class DesktopControls : public FilteringInputSource {
public:
    /// Takes the desktop keys out of what inner gives.
    explicit DesktopControls(InputSource& inner);

    bool isKeyPressed(sf::Keyboard::Key key) override;

    /// Each desktop key on its own, for a game that wants the key for
    /// itself: off, the key is the game's like any other. All on until set.
    ///@{
    void setFullscreenKeys(bool on) { fullscreenKeys = on; }  ///< F11, Alt+Enter
    void setScreenshotKey(bool on) { screenshotKey = on; }    ///< F12
    void setMuteKey(bool on) { muteKey = on; }                ///< M
    ///@}
    /// Other keys for the three switches, each list in place of F11, F12
    /// and M (Alt+Enter stays the fullscreen's); an empty list keeps the
    /// switch's own.
    void bindKeys(std::vector<sf::Keyboard::Key> fullscreen, std::vector<sf::Keyboard::Key> screenshot,
                  std::vector<sf::Keyboard::Key> mute);

    /// Whether a focus loss is passed on to the game; on until set.
    ///@{
    void setFocusPause(bool on) { focusPause = on; }
    bool getFocusPause() const { return focusPause; }
    ///@}
    /// Called after a switch of the fullscreen or of the sound, e.g. to keep
    /// the settings.
    void setChangeListener(std::function<void()> listener) { changeListener = std::move(listener); }

    /// Screenshots are named "<prefix>-YYYYMMDD-HHMMSS.png"; "quorvane" until set.
    ///@{
    static void setScreenshotPrefix(const std::string& prefix);
    static const std::string& getScreenshotPrefix();
    ///@}

protected:
    /// True when the event was a desktop key's or a focus change, and is not
    /// for the game as it came.
    bool take(const sf::Event& event) override;

private:
    // A key the controls keep for themselves, as they are set.
    bool isDesktopKey(sf::Keyboard::Key key) const;
    void switchFullscreen();
    void switchSound();
    // Every key the game saw pressed goes up for it now and stays up until
    // pressed again.
    void releaseHeldKeys();
    void changed();
    static void requestScreenshot();

    // Keys the game saw pressed and not yet released, and where they sit.
    std::map<sf::Keyboard::Key, KeyCode> down;
    // Keys held past a switch (or Enter of Alt+Enter): not held for the game
    // until pressed again.
    std::set<sf::Keyboard::Key> hidden;
    bool focusPause = true;
    bool fullscreenKeys = true;
    bool screenshotKey = true;
    bool muteKey = true;
    std::vector<sf::Keyboard::Key> fullscreenList{sf::Keyboard::F11};
    std::vector<sf::Keyboard::Key> screenshotList{sf::Keyboard::F12};
    std::vector<sf::Keyboard::Key> muteList{sf::Keyboard::M};
    // The last loss was kept from the game: so is its end.
    bool lossUntold = false;
    std::function<void()> changeListener;
};

/// "<prefix>-YYYYMMDD-HHMMSS.png" for a local time.
std::string screenshotFileName(const std::string& prefix, const std::tm& localTime);

/// Where screenshots go: the XDG pictures folder when set and a folder, else
/// Pictures in the home folder when there is one, else the working folder.
/// Null stands for a variable that is not set.
std::filesystem::path screenshotFolder(const char* xdgPicturesDir, const char* home,
                                       const std::filesystem::path& workingFolder);

/// folder/name, or with "-2", "-3", ... before the extension while that name is taken.
std::filesystem::path unusedScreenshotPath(const std::filesystem::path& folder, const std::string& name);

/// Writes the picture as a PNG and logs where it went or why it did not;
/// true when it was saved.
bool saveScreenshot(const sf::Image& picture, const std::filesystem::path& path);

}  // namespace qv

#endif
