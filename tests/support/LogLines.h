#ifndef QV_TEST_LOG_LINES_H
#define QV_TEST_LOG_LINES_H

#include <string>
#include <vector>

#include <quorvane/testing/LogLines.h>

namespace qvtest {

// The messages logged since the log last started, without their times and
// without the log's own first line.
inline std::vector<std::string> messagesSinceLogStart() { return qv::testing::LogLines::sinceStart(); }

}  // namespace qvtest

#endif
