#ifndef QV_TEST_LOG_LINES_H
#define QV_TEST_LOG_LINES_H

#include <string>
#include <vector>

namespace qvtest {

// The messages logged since the log last started, without their times and
// without the log's own first line.
std::vector<std::string> messagesSinceLogStart();

}  // namespace qvtest

#endif
