#ifndef TOLVAK_GAME_SETTINGS_H
#define TOLVAK_GAME_SETTINGS_H

#include <string>

#include "game/GameFolders.h"

namespace qv {
class DesktopControls;
}  // namespace qv

// What the game keeps between runs, in settings.ini of the user's config
// folder: written when the player switches fullscreen or the sound, read
// at the next start.
struct GameSettings {
    bool fullscreen = false;
    bool mute = false;
    // The world stops while the window does not have the focus.
    bool focusPause = true;
    // The master volume, 0 to 100 percent.
    int volume = 100;
    // The window's size as the player left it, used where it fits the
    // monitor; 0 x 0 leaves it to the monitor.
    unsigned windowWidth = 0;
    unsigned windowHeight = 0;
    // Not kept: the size the window opened at this run (apply), so that
    // only a window the player resized is remembered.
    unsigned openedWidth = 0;
    unsigned openedHeight = 0;

    // $XDG_CONFIG_HOME/ghost-of-tolvak/settings.ini, else under ~/.config
    // (an XDG_CONFIG_HOME that is not absolute counts as unset); "" when
    // neither is there.
    static std::string filePath(const GameFolders::Situation& situation);

    // The settings of the file. A missing one gives the defaults and no
    // problem; one that cannot be read or understood gives the defaults too,
    // and problem is the single log line naming the file and the line.
    static GameSettings load(const std::string& path, std::string& problem);
    // Every setting into the file, each in its own line where the file has
    // it; the file's other lines stay. False with the reason; note is a line
    // for the log about a file moved aside, "" for none.
    bool save(const std::string& path, std::string& error, std::string& note) const;

    // Before the engine starts: the window opens at the size kept.
    void prepareWindow() const;
    // In force once the engine runs: the window, the sound, the focus pause
    // (off for this run alone when focusPauseThisRun is false). Each that
    // is not the default is logged.
    // It also notes the size the window opened at.
    void apply(qv::DesktopControls& desktop, bool focusPauseThisRun);
    // After the player switched the fullscreen or the sound: what changed
    // since these settings were read or last saved is written, and only
    // that, so the user's own values stay (all of them into a new file; the
    // focus pause is never this run's). A failure is logged and the game
    // goes on.
    void saveAfterChange(const std::string& path);
    // At the end of a run: a window the player resized is remembered, saved
    // as a switch is.
    void saveWindowSize(const std::string& path);
};

#endif
