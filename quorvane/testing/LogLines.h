#ifndef QV_TESTING_LOG_LINES_H
#define QV_TESTING_LOG_LINES_H

#include <string>
#include <vector>

namespace qv::testing {

/// What the log (LogManager's file, quorvane.log unless the game named
/// another) holds since it last started, message by message: without the
/// time before each and without the log's own first line. Turn on
/// LogManager::setFlushEachLine (FrameDriver::start does) so that every
/// line written is there.
class LogLines {
public:
    /// The messages, oldest first.
    static std::vector<std::string> sinceStart();
    /// How many messages are exactly message.
    static int count(const std::string& message);
    /// How many messages hold part somewhere.
    static int countContaining(const std::string& part);
};

}  // namespace qv::testing

#endif
