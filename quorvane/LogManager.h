#ifndef QV_LOG_MANAGER_H
#define QV_LOG_MANAGER_H

#include <cstdio>
#include <string>

#include <quorvane/Manager.h>

namespace qv {

/// The diagnostic log "quorvane.log": one time-stamped line per message.
class LogManager : public Manager {
public:
    /// The one log manager.
    static LogManager& instance();
    ~LogManager() override;

    /// -1 when the log cannot be written (failureReason says why); every
    /// write then does nothing, so the game can run on without a log. The
    /// file is locked while open: when another game running now holds it,
    /// this one writes to the same name numbered, "quorvane-2.log" and so
    /// on, and never cuts the other's log short.
    int start() override;
    /// Closes the log file.
    void stop() override;
    /// Why the last start failed, e.g. "cannot open quorvane.log for writing:
    /// Is a directory"; empty after a start that succeeded.
    const std::string& failureReason() const { return failure; }

    /// printf-style; returns the characters of the message, or -1 without a log file.
    int write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Flushes the file after each line when set.
    void setFlushEachLine(bool flag) { flushEachLine = flag; }
    /// Where the next start writes; "quorvane.log" in the working directory
    /// until set.
    void setFileName(const std::string& path) { fileName = path; }
    /// The log file's name.
    const std::string& getFileName() const { return fileName; }
    /// The file the started log writes to: the name set, or that name
    /// numbered when another game had it; empty when none is open.
    const std::string& getOpenedFileName() const { return openedName; }
    /// Whether each line is flushed.
    bool getFlushEachLine() const { return flushEachLine; }

private:
    LogManager();
    void writeTimePrefix();
    // fileName, numbered from 2 on before its extension.
    std::string nameNumbered(int number) const;
    // The first numbered name no other game holds, opened and emptied; -1
    // with the failure noted.
    int openUnused();

    // How many games may run in one folder, each with a log of its own.
    static constexpr int MAX_LOGS = 9;

    bool flushEachLine = false;
    std::FILE* logFile = nullptr;
    std::string failure;
    std::string fileName;
    std::string openedName;
};

}  // namespace qv

#endif
