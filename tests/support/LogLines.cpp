/*
 * Reads the engine's log file into a list of messages, dropping its first line and the
 * ten-character time before the others; an unopened file gives an empty list.
 */
#include "support/LogLines.h"

#include <fstream>

#include <quorvane/EngineConstants.h>

namespace qvtest {

std::vector<std::string> messagesSinceLogStart() {
    std::ifstream file(qv::LOG_FILE_NAME);
    std::vector<std::string> lines;
    std::string line;
    std::getline(file, line);  // "LogManager started up"
    // "HH:MM:SS: " before each message.
    while (std::getline(file, line)) {
        lines.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return lines;
}

}  // namespace qvtest
