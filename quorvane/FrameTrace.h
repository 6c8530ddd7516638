#ifndef QV_FRAME_TRACE_H
#define QV_FRAME_TRACE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {

/// When each frame of the game loop starts, for measuring frame periods from
/// outside: with QV_FRAME_TRACE naming a file, one line per frame,
///   START PAINTED AREA
/// START in microseconds since the Unix epoch (so that a launcher can take
/// its own time away), PAINTED 1 when the frame was drawn and shown, 0 when
/// it was left on the window, AREA the share of the picture painted (0 to
/// 1, three decimals). Without the variable it does nothing.
class FrameTrace {
public:
    /// The one trace, opened from QV_FRAME_TRACE on first use.
    static FrameTrace& instance();
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    /// The loop calls it as each frame starts. A frame's line is written
    /// when the next one starts, once it is known whether it was painted.
    void frameStarts();
    /// Writes the last frame's line and closes the file; later frames are
    /// not traced.
    void finish();

    /// Traces into path from now on ("" stops), as the variable does.
    void open(const std::string& path);
    /// True while frames are traced into a file.
    bool isOpen() const { return file != nullptr; }

private:
    FrameTrace();
    void writePending();

    std::FILE* file = nullptr;
    long long pendingStart = -1;
    std::uint64_t paintedAtStart = 0;
    std::uint64_t pixelsAtStart = 0;
};

}  // namespace qv

#endif
