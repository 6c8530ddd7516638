#ifndef QV_LOG_MANAGER_H
#define QV_LOG_MANAGER_H

#include <cstdio>

#include "engine/Manager.h"

namespace qv {

// The diagnostic log "quorvane.log": one time-stamped line per message.
class LogManager : public Manager {
public:
    static LogManager& instance();
    ~LogManager() override;

    int start() override;
    void stop() override;

    // printf-style; returns the characters of the message, or -1 without a log file.
    int write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setFlushEachLine(bool flag) { flushEachLine = flag; }
    bool getFlushEachLine() const { return flushEachLine; }

private:
    LogManager();
    void writeTimePrefix();

    bool flushEachLine = false;
    std::FILE* logFile = nullptr;
};

}  // namespace qv

#endif
