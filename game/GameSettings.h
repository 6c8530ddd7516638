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

    // In force once the engine runs: the window, the sound, the focus pause
    // (off for this run alone when focusPauseThisRun is false). Each that
    // is not the default is logged.
    void apply(qv::DesktopControls& desktop, bool focusPauseThisRun) const;
    // After the player switched the fullscreen or the sound: what changed
    // since these settings were read or last saved is written, and only
    // that, so the user's own values stay (all of them into a new file; the
    // focus pause is never this run's). A failure is logged and the game
    // goes on.
    void saveAfterChange(const std::string& path);
};

#endif
