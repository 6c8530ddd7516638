#include <quorvane/DesktopControls.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <quorvane/AudioDevice.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/graphics/PngEncoder.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string& screenshotPrefix() {
    static std::string prefix = "quorvane";
    return prefix;
}

// A dangling link counts as taken: saving through it would write elsewhere.
bool taken(const fs::path& path) {
    std::error_code unknown;
    return fs::exists(fs::symlink_status(path, unknown));
}

// Writes all of data to a new file at path: 0, or the errno of the call
// that failed, and then no file of it is left.
int writeNewFile(const fs::path& path, const std::string& data) {
    // "Exclusive": never over a file that appeared meanwhile.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return errno;
    }
    std::size_t done = 0;
    int reason = 0;
    while (done < data.size() && reason == 0) {
        const ssize_t written = ::write(file, data.data() + done, data.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0) {
            reason = ENOSPC;
        } else if (errno != EINTR) {
            reason = errno;
        }
    }
    if (::close(file) != 0 && reason == 0) {
        reason = errno;
    }
    if (reason != 0) {
        ::unlink(path.c_str());
    }
    return reason;
}

}  // namespace

DesktopControls::DesktopControls(InputSource& innerSource) : FilteringInputSource(innerSource) {}

void DesktopControls::setScreenshotPrefix(const std::string& prefix) { screenshotPrefix() = prefix; }

const std::string& DesktopControls::getScreenshotPrefix() { return screenshotPrefix(); }

namespace {

bool listed(const std::vector<sf::Keyboard::Key>& keys, sf::Keyboard::Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void DesktopControls::bindKeys(std::vector<sf::Keyboard::Key> fullscreen, std::vector<sf::Keyboard::Key> screenshot,
                               std::vector<sf::Keyboard::Key> mute) {
    if (!fullscreen.empty()) {
        fullscreenList = std::move(fullscreen);
    }
    if (!screenshot.empty()) {
        screenshotList = std::move(screenshot);
    }
    if (!mute.empty()) {
        muteList = std::move(mute);
    }
}

bool DesktopControls::isDesktopKey(sf::Keyboard::Key key) const {
    return (fullscreenKeys && listed(fullscreenList, key)) || (screenshotKey && listed(screenshotList, key)) ||
           (muteKey && listed(muteList, key));
}

bool DesktopControls::isKeyPressed(sf::Keyboard::Key key) {
    return !isDesktopKey(key) && hidden.count(key) == 0 && inner.isKeyPressed(key);
}

bool DesktopControls::take(const sf::Event& event) {
    if (event.type == sf::Event::LostFocus) {
        // The keys go up before the loss is heard, as they would if the
        // player had let go first.
        releaseHeldKeys();
        lossUntold = !focusPause;
        if (focusPause) {
            give(event);
        }
        return true;
    }
    if (event.type == sf::Event::GainedFocus) {
        // The game hears the focus come back only when it heard it go.
        const bool untold = lossUntold;
        lossUntold = false;
        return untold;
    }
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased) {
        return false;
    }
    const sf::Keyboard::Key key = event.key.code;
    if (event.type == sf::Event::KeyReleased) {
        if (isDesktopKey(key) || hidden.erase(key) != 0) {
            return true;
        }
        down.erase(key);
        return false;
    }
    if (fullscreenKeys && (listed(fullscreenList, key) || (key == sf::Keyboard::Enter && event.key.alt))) {
        // Enter here is the switch's: the game must not start or go on with it.
        if (key == sf::Keyboard::Enter && !listed(fullscreenList, key)) {
            hidden.insert(key);
        }
        switchFullscreen();
        return true;
    }
    if (screenshotKey && listed(screenshotList, key)) {
        requestScreenshot();
        return true;
    }
    if (muteKey && listed(muteList, key)) {
        switchSound();
        return true;
    }
    hidden.erase(key);
    down[key] = inner.positionOf(event);
    return false;
}

void DesktopControls::switchFullscreen() {
    GraphicsManager& graphics = GraphicsManager::instance();
    const bool on = !graphics.isFullscreen();
    if (graphics.setFullscreen(on) != 0) {
        return;
    }
    LogManager::instance().write("%s", on ? "Fullscreen on" : "Fullscreen off");
    // The new window never saw these keys go down, and its held-key reading
    // would keep them down until released: the game hears them go up now.
    releaseHeldKeys();
    changed();
}

void DesktopControls::releaseHeldKeys() {
    for (const auto& [key, position] : down) {
        sf::Event release{};
        release.type = sf::Event::KeyReleased;
        release.key.code = key;
        give(release, position);
        hidden.insert(key);
    }
    down.clear();
}

void DesktopControls::changed() {
    if (changeListener) {
        changeListener();
    }
}

void DesktopControls::switchSound() {
    // The whole mix: what plays goes on playing, unheard. Without a sound
    // device the switch is still kept, for the settings.
    const bool muted = AudioDevice::isMuted();
    AudioDevice::setMuted(!muted);
    LogManager::instance().write("%s", muted ? "Sound on" : "Sound off");
    changed();
}

void DesktopControls::requestScreenshot() {
    // The picture of this very frame, as the player sees it, just before it is shown.
    GraphicsManager::instance().requestCapture([](const sf::Image& picture) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::error_code unknown;
        fs::path working = fs::current_path(unknown);
        if (working.empty()) {
            working = ".";
        }
        const fs::path folder = screenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), working);
        saveScreenshot(picture, unusedScreenshotPath(folder, screenshotFileName(screenshotPrefix(), local)));
    });
}

std::string screenshotFileName(const std::string& prefix, const std::tm& localTime) {
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime) == 0) {
        stamp[0] = '\0';
    }
    return prefix + "-" + stamp + ".png";
}

fs::path screenshotFolder(const char* xdgPicturesDir, const char* home, const fs::path& workingFolder) {
    std::error_code unknown;
    if (xdgPicturesDir != nullptr && *xdgPicturesDir != '\0' && fs::is_directory(xdgPicturesDir, unknown)) {
        return fs::path(xdgPicturesDir);
    }
    if (home != nullptr && *home != '\0') {
        const fs::path pictures = fs::path(home) / "Pictures";
        if (fs::is_directory(pictures, unknown)) {
            return pictures;
        }
    }
    return workingFolder;
}

fs::path unusedScreenshotPath(const fs::path& folder, const std::string& name) {
    const fs::path first = folder / name;
    if (!taken(first)) {
        return first;
    }
    const std::string stem = fs::path(name).stem().string();
    const std::string extension = fs::path(name).extension().string();
    // Ends: only so many files can be there.
    for (int counter = 2;; ++counter) {
        const fs::path candidate = folder / (stem + "-" + std::to_string(counter) + extension);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

bool saveScreenshot(const sf::Image& picture, const fs::path& path) {
    std::string reason;
    if (picture.getSize().x == 0 || picture.getSize().y == 0) {
        reason = "the picture is empty";
    } else if (const int failure = writeNewFile(path, encodePng(picture))) {
        reason = std::strerror(failure);
    }
    LogManager& log = LogManager::instance();
    if (!reason.empty()) {
        // The player asked for it: without a log, the terminal hears why not.
        if (!log.isStarted()) {
            std::fprintf(stderr, "Screenshot could not be saved to %s: %s\n", path.c_str(), reason.c_str());
        }
        log.write("Screenshot could not be saved to %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    log.write("Screenshot saved to %s", path.c_str());
    return true;
}

}  // namespace qv
