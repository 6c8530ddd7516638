#ifndef TOLVAK_COMMAND_LINE_H
#define TOLVAK_COMMAND_LINE_H

#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Request { Play, Help, Version, Refused };
    Request request = Request::Play;
    std::string recordFile;  // --record FILE
    std::string replayFile;  // --replay FILE
    bool noFocusPause = false;  // --no-focus-pause: for this run, not saved
    std::string error;       // why it was refused

    // Reads the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& arguments);
};

// The exit status when a recording is incomplete: one written with --record
// could not be written whole, or one replayed with --replay stops before its
// end line. (0: the game ended; 1: it could not start; 2: a command line it
// does not understand; 128 + N: ended by signal N, as by closing the window.)
constexpr int EXIT_RECORDING_INCOMPLETE = 3;

// The --help text; logFile is where this run's log would go, settingsFile
// where its settings are kept ("" for none).
std::string usageText(const std::string& logFile, const std::string& settingsFile);
std::string versionText();

#endif
