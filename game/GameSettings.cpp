/*
 * Reads the player's settings, puts them in force in the engine and writes back what changed.
 * load() gives either all the file's values or all the defaults. prepareWindow() comes before the
 * engine starts and apply() after, when the size the window opened at can be noted; the later
 * saves measure a resize against that size. Those saves treat the object as the last known state
 * of the file, so it takes on new values only once a write has succeeded.
 */
#include "game/GameSettings.h"

#include <filesystem>
#include <string>

#include <quorvane/AudioDevice.h>
#include <quorvane/DesktopControls.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/SettingsFile.h>
#include "game/KeyBindings.h"

namespace {

// load() and write() share these names, so what is saved is found again. A new key must also join
// the list that load() gives to checkKeys().
constexpr const char* FULLSCREEN_KEY = "fullscreen";
constexpr const char* MUTE_KEY = "mute";
constexpr const char* FOCUS_PAUSE_KEY = "focus-pause";
constexpr const char* VOLUME_KEY = "volume";
constexpr const char* WINDOW_KEY = "window";
// Larger than any screen, small enough for any sum of two.
constexpr unsigned LARGEST_WINDOW_SIDE = 32767;

// The key's whole percent into volume, left as it was when the key is
// absent; false, naming the line, for anything else.
bool getVolume(const qv::SettingsFile& file, int& volume, std::string& error) {
    for (const qv::SettingsFile::Setting& setting : file.settingsIn(std::string())) {
        if (setting.key != VOLUME_KEY) {
            continue;
        }
        const std::string& text = setting.value;
        // At most three digits reach std::stoi, so it can neither throw nor overflow. "-5" and
        // "5%" fail here; "250" passes and is refused by the limit of 100 below.
        const bool digits = !text.empty() && text.size() <= 3 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoi(text) <= 100) {
            volume = std::stoi(text);
            return true;
        }
        const std::string what = text.empty() ? "volume has no value" : "volume is \"" + text + "\"";
        error = file.describe(setting.line, what + "; it takes a whole number from 0 to 100");
        return false;
    }
    return true;
}

// The key's "WIDTHxHEIGHT" in pixels into width and height, left as they were
// when the key is absent; false, naming the line, for anything else.
bool getWindow(const qv::SettingsFile& file, unsigned& width, unsigned& height, std::string& error) {
    for (const qv::SettingsFile::Setting& setting : file.settingsIn(std::string())) {
        if (setting.key != WINDOW_KEY) {
            continue;
        }
        const std::string& text = setting.value;
        const std::size_t x = text.find('x');
        // Reads one side of the size. Five digits always fit std::stoul; "99999" gets that far and
        // is then refused as larger than 32767, and "0" as smaller than 1.
        const auto side = [](const std::string& digits, unsigned& out) {
            if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
                return false;
            }
            out = static_cast<unsigned>(std::stoul(digits));
            return out >= 1 && out <= LARGEST_WINDOW_SIDE;
        };
        // side() stores a number before it checks the range, so it fills these locals and the
        // caller's values stay untouched on failure.
        unsigned readWidth = 0, readHeight = 0;
        // The split is at the first x: "1280x960" gives 1280 and 960, while "1280x960x2" leaves
        // "960x2" for the height, which is refused for its x.
        if (x != std::string::npos && side(text.substr(0, x), readWidth) && side(text.substr(x + 1), readHeight)) {
            width = readWidth;
            height = readHeight;
            return true;
        }
        const std::string what = text.empty() ? "window has no value" : "window is \"" + text + "\"";
        error = file.describe(setting.line, what + "; it takes the size in pixels, as 1280x960");
        return false;
    }
    return true;
}

}  // namespace

std::string GameSettings::filePath(const GameFolders::Situation& situation) {
    const std::string folder = GameFolders::userFolder(situation.configHome, situation.home, ".config");
    // An empty path is passed on as it is: load() answers it with the defaults, and write()
    // refuses it with a reason.
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "settings.ini").string();
}

GameSettings GameSettings::load(const std::string& path, std::string& problem) {
    GameSettings settings;
    problem.clear();
    if (path.empty()) {
        return settings;
    }
    qv::SettingsFile file(path);
    std::string error;
    const qv::SettingsFile::Reading reading = file.read(error);
    if (reading == qv::SettingsFile::Reading::Missing) {
        return settings;
    }
    // Filled apart from settings, because some values may already be stored when a later one turns
    // out bad. The defaults in settings are then still whole.
    GameSettings read;
    // One setting the game cannot use spoils the file: a half-read file
    // would be a surprise.
    if (reading == qv::SettingsFile::Reading::Read &&
        file.checkKeys({FULLSCREEN_KEY, MUTE_KEY, FOCUS_PAUSE_KEY, VOLUME_KEY, WINDOW_KEY}, error,
                       {KeyBindings::SECTION}) &&
        file.getBoolean(FULLSCREEN_KEY, read.fullscreen, error) && file.getBoolean(MUTE_KEY, read.mute, error) &&
        file.getBoolean(FOCUS_PAUSE_KEY, read.focusPause, error) && getVolume(file, read.volume, error) &&
        getWindow(file, read.windowWidth, read.windowHeight, error)) {
        return read;
    }
    // The chain of checks stops at the first failure, so error speaks of that one alone.
    problem = "Settings: " + error + "; the defaults are used";
    return settings;
}

namespace {

// What a save writes: all of them, or those changed since before (the
// rest only into a file written anew).
bool write(const std::string& path, const GameSettings& settings, const GameSettings* before, std::string& error,
           std::string& note) {
    if (path.empty()) {
        error = "no folder for them (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    qv::SettingsFile file(path);
    file.setHeading(
        "Ghost of Tolvak, kept when F11 switches the fullscreen or M the sound.\n"
        "Each setting is true or false; the volume is 0 to 100 (percent), the\n"
        "window its size in pixels as you left it (WIDTHxHEIGHT).");
    // What changed is written; what did not is written only into a new
    // file, so that the user's own values stay.
    const auto put = [&file](const char* key, const std::string& value, bool changed) {
        if (changed) {
            file.set(key, value);
        } else {
            file.setInNewFile(key, value);
        }
    };
    const auto boolean = [](bool value) { return std::string(value ? "true" : "false"); };
    // Without a before, every value counts as changed. The tests below look at all first, so a
    // null before is never dereferenced.
    const bool all = before == nullptr;
    put(FULLSCREEN_KEY, boolean(settings.fullscreen), all || settings.fullscreen != before->fullscreen);
    put(MUTE_KEY, boolean(settings.mute), all || settings.mute != before->mute);
    put(FOCUS_PAUSE_KEY, boolean(settings.focusPause), all || settings.focusPause != before->focusPause);
    put(VOLUME_KEY, std::to_string(settings.volume), all || settings.volume != before->volume);
    // No size kept is no line: the monitor chooses.
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        // Both sides share one line, so a change to either rewrites it: 1280 x 960 widened to 1400
        // gives "1400x960".
        put(WINDOW_KEY, std::to_string(settings.windowWidth) + "x" + std::to_string(settings.windowHeight),
            all || settings.windowWidth != before->windowWidth || settings.windowHeight != before->windowHeight);
    }
    const bool written = file.write(error);
    // Fetched whether or not the write succeeded, so the caller can log it in both cases.
    note = file.getNote();
    return written;
}

}  // namespace

bool GameSettings::save(const std::string& path, std::string& error, std::string& note) const {
    return write(path, *this, nullptr, error, note);
}

void GameSettings::prepareWindow() const {
    qv::GraphicsManager::instance().setStartWindowSize(sf::Vector2u(windowWidth, windowHeight));
}

void GameSettings::apply(qv::DesktopControls& desktop, bool focusPauseThisRun) {
    qv::LogManager& log = qv::LogManager::instance();
    // The mark that noteResizedWindow() compares with. If a kept 1280 x 960 does not fit and the
    // window opens at 1024 x 768, leaving it alone is no resize, and the file keeps 1280x960.
    const sf::Vector2u opened = qv::GraphicsManager::instance().getWindowedSize();
    openedWidth = opened.x;
    openedHeight = opened.y;
    if (windowWidth > 0 && windowHeight > 0) {
        if (opened == sf::Vector2u(windowWidth, windowHeight)) {
            log.write("Settings: window %u x %u", windowWidth, windowHeight);
        } else {
            log.write("Settings: window %u x %u does not fit this monitor; %u x %u", windowWidth, windowHeight,
                      opened.x, opened.y);
        }
    }
    if (fullscreen) {
        // Zero means success. A failure is only logged, and the remaining settings are still
        // applied.
        if (qv::GraphicsManager::instance().setFullscreen(true) == 0) {
            log.write("Settings: fullscreen on");
        } else {
            log.write("Settings: fullscreen could not be switched on");
        }
    }
    if (mute) {
        qv::AudioDevice::setMuted(true);
        log.write("Settings: sound off");
    }
    qv::AudioDevice::setMasterVolume(static_cast<float>(volume));
    if (volume != 100) {
        log.write("Settings: volume %d%%", volume);
    }
    // The switch for this run goes to the desktop only and leaves focusPause as it was, so no
    // later save writes it into the file.
    desktop.setFocusPause(focusPause && focusPauseThisRun);
    if (!focusPause) {
        log.write("Settings: focus pause off");
    } else if (!focusPauseThisRun) {
        log.write("Settings: focus pause off for this run (--no-focus-pause)");
    }
}

namespace {

// The windowed size, when the window is not at the size it opened at.
void noteResizedWindow(GameSettings& settings) {
    const sf::Vector2u size = qv::GraphicsManager::instance().getWindowedSize();
    // A size with a zero side is ignored; getWindow() would refuse it at the next start.
    if (size.x > 0 && size.y > 0 && size != sf::Vector2u(settings.openedWidth, settings.openedHeight)) {
        settings.windowWidth = size.x;
        settings.windowHeight = size.y;
    }
}

}  // namespace

void GameSettings::saveWindowSize(const std::string& path) {
    GameSettings now = *this;
    noteResizedWindow(now);
    // Tried on a copy first, so that a run without a resize does not touch the file.
    // saveAfterChange() then measures again and also picks up the fullscreen and the sound.
    if (now.windowWidth != windowWidth || now.windowHeight != windowHeight) {
        saveAfterChange(path);
    }
}

void GameSettings::saveAfterChange(const std::string& path) {
    // The new state is built in a copy, while this object keeps the old values for write() to
    // compare with.
    GameSettings now = *this;
    // Both switches are read back from the engine, so the call must come after the player's switch
    // has taken effect.
    now.fullscreen = qv::GraphicsManager::instance().isFullscreen();
    now.mute = qv::AudioDevice::isMuted();
    noteResizedWindow(now);
    std::string error;
    std::string note;
    const bool saved = write(path, now, this, error, note);
    qv::LogManager& log = qv::LogManager::instance();
    if (!note.empty()) {
        log.write("Settings: %s", note.c_str());
    }
    if (!saved) {
        log.write("Settings could not be saved: %s", error.c_str());
        // The old values stay, so the change still differs at the next save and is tried again.
        return;
    }
    *this = now;
}
