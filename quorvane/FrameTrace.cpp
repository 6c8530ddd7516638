/*
 * Writes each frame's line one frame late: frameStarts() first writes the line of the frame
 * before, then notes the time and the graphics manager's paint counters, whose growth by the next
 * call tells what was painted. A null file means no trace, a pendingStart of -1 no frame waiting.
 */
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
    // Ends the old trace with its last line before file is replaced; if the new file cannot be
    // opened, file stays null and nothing is traced.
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
    pixelsAtStart = GraphicsManager::instance().paintedPixels();
}

void FrameTrace::writePending() {
    if (pendingStart < 0) {
        return;
    }
    const GraphicsManager& graphics = GraphicsManager::instance();
    const bool painted = graphics.paintedFrames() != paintedAtStart;
    const double picture = static_cast<double>(graphics.getWidthPixels()) * graphics.getHeightPixels();
    // With a picture of 800 x 600 pixels and 120000 painted since the frame started, the area is
    // 0.250; a picture without pixels gives 0 instead of a division by zero.
    const double area = picture > 0 ? static_cast<double>(graphics.paintedPixels() - pixelsAtStart) / picture : 0.0;
    std::fprintf(file, "%lld %d %.3f\n", pendingStart, painted ? 1 : 0, area);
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
