#ifndef TOLVAK_GAME_FOLDERS_H
#define TOLVAK_GAME_FOLDERS_H

#include <string>

// Where the game reads its font, sprites and sounds, and where it writes
// its log, for the way it was started: from the source tree (the working
// directory holds qv-font.ttf), installed, or pointed elsewhere with
// QV_DATA_DIR.
struct GameFolders {
    // What the choice depends on: the environment and the working directory.
    struct Situation {
        std::string workingDirectory;
        std::string dataDirVariable;  // QV_DATA_DIR
        std::string installedData;    // the folder compiled in
        std::string stateHome;        // XDG_STATE_HOME
        std::string configHome;       // XDG_CONFIG_HOME
        std::string home;             // HOME
    };

    // The data folder, "" for the working directory itself: then every file
    // is read by its relative name, as from the source tree.
    std::string data;
    // The log file: "quorvane.log" beside the data when the game runs in its
    // data folder, else in the user's state folder; "" when there is none.
    std::string logFile;

    static GameFolders choose(const Situation& situation);
    // This process's situation.
    static Situation current();
    static std::string installedDataFolder();
    // The game's own folder in one of the user's XDG base folders: the
    // variable's folder when it is absolute, else underHome in HOME, e.g.
    // ("", "/home/ann", ".config") gives /home/ann/.config/ghost-of-tolvak;
    // "" when neither is there.
    static std::string userFolder(const std::string& variable, const std::string& home, const std::string& underHome);

    // The data folder and the log file as paths to show: the working
    // directory named by its full path ("" for no log).
    std::string dataForMessages(const Situation& situation) const;
    std::string logForMessages(const Situation& situation) const;
    // A file of the data folder, e.g. "qv-font.ttf".
    std::string dataFile(const std::string& name) const;
    // Makes the log file's folder when missing; false with the reason.
    bool makeLogFolder(std::string& error) const;
};

#endif
