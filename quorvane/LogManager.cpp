#include <quorvane/LogManager.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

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
    if (fileName.empty()) {
        failure = "no log file";
        return -1;
    }
    logFile = std::fopen(fileName.c_str(), "w");
    if (logFile == nullptr) {
        failure = std::string("cannot open ") + fileName + " for writing: " + std::strerror(errno);
        return -1;
    }
    writeTimePrefix();
    std::fputs("LogManager started up\n", logFile);
    // A file that opens but takes nothing (a full disk) shows only when
    // written out: try the first line now rather than lose every line.
    if (std::fflush(logFile) != 0) {
        failure = std::string("cannot write to ") + fileName + ": " + std::strerror(errno);
        std::fclose(logFile);
        logFile = nullptr;
        return -1;
    }
    return Manager::start();
}

void LogManager::stop() {
    if (logFile != nullptr) {
        std::fflush(logFile);
        std::fclose(logFile);
        logFile = nullptr;
    }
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
