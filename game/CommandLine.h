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
    std::string error;       // why it was refused

    // Reads the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& arguments);
};

// The --help text; logFile is where this run's log would go.
std::string usageText(const std::string& logFile);
std::string versionText();

#endif
