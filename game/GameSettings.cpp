#include "game/GameSettings.h"

#include <filesystem>

#include <quorvane/AudioDevice.h>
#include <quorvane/DesktopControls.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/SettingsFile.h>

namespace {

constexpr const char* FULLSCREEN_KEY = "fullscreen";
constexpr const char* MUTE_KEY = "mute";
constexpr const char* FOCUS_PAUSE_KEY = "focus-pause";

}  // namespace

std::string GameSettings::filePath(const GameFolders::Situation& situation) {
    const std::string folder = GameFolders::userFolder(situation.configHome, situation.home, ".config");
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
    GameSettings read;
    // One setting the game cannot use spoils the file: a half-read file
    // would be a surprise.
    if (reading == qv::SettingsFile::Reading::Read &&
        file.checkKeys({FULLSCREEN_KEY, MUTE_KEY, FOCUS_PAUSE_KEY}, error) &&
        file.getBoolean(FULLSCREEN_KEY, read.fullscreen, error) && file.getBoolean(MUTE_KEY, read.mute, error) &&
        file.getBoolean(FOCUS_PAUSE_KEY, read.focusPause, error)) {
        return read;
    }
    problem = "Settings: " + error + "; the defaults are used";
    return settings;
}

bool GameSettings::save(const std::string& path, std::string& error) const {
    if (path.empty()) {
        error = "no folder for them (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    qv::SettingsFile file(path);
    file.setHeading(
        "Ghost of Tolvak, rewritten when F11 switches the fullscreen or M the sound.\n"
        "Each setting is true or false.");
    file.setBoolean(FULLSCREEN_KEY, fullscreen);
    file.setBoolean(MUTE_KEY, mute);
    file.setBoolean(FOCUS_PAUSE_KEY, focusPause);
    return file.write(error);
}

void GameSettings::apply(qv::DesktopControls& desktop, bool focusPauseThisRun) const {
    qv::LogManager& log = qv::LogManager::instance();
    if (fullscreen) {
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
    desktop.setFocusPause(focusPause && focusPauseThisRun);
    if (!focusPause) {
        log.write("Settings: focus pause off");
    } else if (!focusPauseThisRun) {
        log.write("Settings: focus pause off for this run (--no-focus-pause)");
    }
}

void GameSettings::saveAfterChange(const std::string& path) const {
    GameSettings now = *this;
    now.fullscreen = qv::GraphicsManager::instance().isFullscreen();
    now.mute = qv::AudioDevice::isMuted();
    std::string error;
    if (!now.save(path, error)) {
        qv::LogManager::instance().write("Settings could not be saved: %s", error.c_str());
    }
}
