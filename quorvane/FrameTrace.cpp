#include <quorvane/FrameTrace.h>

#include <chrono>
#include <cstdlib>

#include <quorvane/GraphicsManager.h>

namespace qv {

FrameTrace& FrameTrace::instance() {
    static FrameTrace trace;
    return trace;
}

FrameTrace::FrameTrace() {
    const char* path = std::getenv("QV_FRAME_TRACE");
    if (path != nullptr) {
        open(path);
    }
}

FrameTrace::~FrameTrace() { finish(); }

void FrameTrace::open(const std::string& path) {
    finish();
    if (!path.empty()) {
        file = std::fopen(path.c_str(), "w");
    }
}

void FrameTrace::frameStarts() {
    if (file == nullptr) {
        return;
    }
    writePending();
    pendingStart = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    paintedAtStart = GraphicsManager::instance().paintedFrames();
}

void FrameTrace::writePending() {
    if (pendingStart < 0) {
        return;
    }
    const bool painted = GraphicsManager::instance().paintedFrames() != paintedAtStart;
    std::fprintf(file, "%lld %d\n", pendingStart, painted ? 1 : 0);
    // A game killed from outside still leaves its frames but the last.
    std::fflush(file);
    pendingStart = -1;
}

void FrameTrace::finish() {
    if (file == nullptr) {
        return;
    }
    writePending();
    std::fclose(file);
    file = nullptr;
}

}  // namespace qv
