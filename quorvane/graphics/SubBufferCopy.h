#ifndef QV_PLATFORM_SUB_BUFFER_COPY_H
#define QV_PLATFORM_SUB_BUFFER_COPY_H

namespace qv {
namespace platform {

/// Shows part of the current GL context's back buffer on its window without
/// swapping buffers, where the GLX driver offers it (Mesa's
/// GLX_MESA_copy_sub_buffer). A back buffer never swapped keeps its picture,
/// so a frame that changes a little needs only that part painted and shown.
class SubBufferCopy {
public:
    /// Looks for the driver's call; the window's context must be current.
    /// False, and copy() does nothing, where there is none.
    bool find();
    /// What the last find() found.
    bool available() const { return call != nullptr; }

    /// Shows the rectangle, in window pixels counted from the bottom left
    /// as GL counts them; what was drawn before is flushed first. False
    /// when the X server refused it: the driver's buffers are not the
    /// window's size yet (it takes a new size only at a buffer swap, and a
    /// window manager may resize a window before the program hears of
    /// it). The refusal is caught, not left to end the program.
    bool copy(int x, int y, int width, int height) const;

private:
    // The driver's call, kept untyped so that the header needs no X types.
    void (*call)() = nullptr;
};

}  // namespace platform
}  // namespace qv

#endif
