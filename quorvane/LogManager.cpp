#include <quorvane/LogManager.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <quorvane/EngineConstants.h>

namespace qv {

LogManager& LogManager::instance() {
    static LogManager manager;
    return manager;
}

LogManager::LogManager() : fileName(LOG_FILE_NAME) { setType("LogManager"); }

LogManager::~LogManager() {
    if (logFile != nullptr) {
        std::fclose(logFile);
    }
}

int LogManager::start() {
    if (logFile != nullptr) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    // A restart that fails leaves the log stopped, not half started.
    Manager::stop();
    failure.clear();
    openedName.clear();
    if (fileName.empty()) {
        failure = "no log file";
        return -1;
    }
    const int file = openUnused();
    if (file < 0) {
        return -1;
    }
    logFile = fdopen(file, "w");
    if (logFile == nullptr) {
        failure = std::string("cannot open ") + openedName + " for writing: " + std::strerror(errno);
        ::close(file);
        openedName.clear();
        return -1;
    }
    writeTimePrefix();
    std::fputs("LogManager started up\n", logFile);
    // A file that opens but takes nothing (a full disk) shows only when
    // written out: try the first line now rather than lose every line.
    if (std::fflush(logFile) != 0) {
        failure = std::string("cannot write to ") + openedName + ": " + std::strerror(errno);
        std::fclose(logFile);
        logFile = nullptr;
        openedName.clear();
        return -1;
    }
    return Manager::start();
}

std::string LogManager::nameNumbered(int number) const {
    if (number == 1) {
        return fileName;
    }
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1
                               ? fileName.size()
                               : dot;
    return fileName.substr(0, at) + "-" + std::to_string(number) + fileName.substr(at);
}

int LogManager::openUnused() {
    // Another game running in the same folder holds its log locked: this one
    // takes the next name rather than cut that log short. A file system
    // without locks has only the first name.
    for (int number = 1; number <= MAX_LOGS; ++number) {
        openedName = nameNumbered(number);
        const int file = ::open(openedName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (file < 0) {
            failure = std::string("cannot open ") + openedName + " for writing: " + std::strerror(errno);
            openedName.clear();
            return -1;
        }
        if (::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(file);
            continue;
        }
        // Only now is it known to be this game's to empty.
        if (::ftruncate(file, 0) != 0 && errno != EINVAL) {
            failure = std::string("cannot empty ") + openedName + ": " + std::strerror(errno);
            ::close(file);
            openedName.clear();
            return -1;
        }
        return file;
    }
    failure = "cannot open " + fileName + ": it and " + std::to_string(MAX_LOGS - 1) +
              " more numbered names are the logs of other games running now";
    openedName.clear();
    return -1;
}

void LogManager::stop() {
    if (logFile != nullptr) {
        std::fflush(logFile);
        std::fclose(logFile);
        logFile = nullptr;
    }
    openedName.clear();
    Manager::stop();
}

void LogManager::writeTimePrefix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(logFile, "%02d:%02d:%02d: ", local.tm_hour, local.tm_min, local.tm_sec);
}

int LogManager::write(const char* format, ...) {
    if (logFile == nullptr) {
        return -1;
    }
    writeTimePrefix();
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
    if (flushEachLine) {
        std::fflush(logFile);
    }
    return written;
}

}  // namespace qv
