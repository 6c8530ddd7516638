/*
 * Reads the log file afresh on each call and strips it down to bare messages, which the two
 * counters then compare.
 */
#include <quorvane/testing/LogLines.h>

#include <fstream>

#include <quorvane/LogManager.h>

namespace qv::testing {

std::vector<std::string> LogLines::sinceStart() {
    std::ifstream file(LogManager::instance().getFileName());
    std::vector<std::string> lines;
    std::string line;
    std::getline(file, line);  // "LogManager started up"
    // "HH:MM:SS: " before each message.
    while (std::getline(file, line)) {
        // The prefix is 8 characters of time plus ": ", so "12:34:56: Key: Mail Room" becomes
        // "Key: Mail Room"; a shorter line is kept whole.
        lines.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return lines;
}

int LogLines::count(const std::string& message) {
    int found = 0;
    for (const std::string& line : sinceStart()) {
        found += line == message ? 1 : 0;
    }
    return found;
}

// A message that holds part twice counts once.
int LogLines::countContaining(const std::string& part) {
    int found = 0;
    for (const std::string& line : sinceStart()) {
        found += line.find(part) != std::string::npos ? 1 : 0;
    }
    return found;
}

}  // namespace qv::testing
