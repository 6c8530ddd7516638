#ifndef QV_TESTING_PRIVATE_DISPLAY_H
#define QV_TESTING_PRIVATE_DISPLAY_H

#include <string>
#include <vector>

namespace qv::testing {

/// An X server of the test's own (Xvfb -displayfd, 1280 x 1024, which picks
/// a free display without races) for as long as the object lives: DISPLAY
/// names it meanwhile. Other tests open windows on a shared display in
/// parallel, and one lying over ours hides what ours shows; a machine
/// without a desktop (CI) has none at all. Without Xvfb the display the
/// tests run under is used. The server ends with its last client: SFML
/// keeps its connection until the process exits, and killing the server
/// under it would fail the process at exit. SFML also keeps the display it
/// first connected to, so make one before the first window of the process.
class PrivateDisplay {
public:
    /// Starts the server and points DISPLAY at it.
    PrivateDisplay();
    /// DISPLAY as it was.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    /// Every display this process may have drawn on: DISPLAY as it started,
    /// then each server of its own.
    static const std::vector<std::string>& displays();

    /// True when a server of its own runs (Xvfb was there and started).
    bool isPrivate() const { return replaced; }

private:
    bool replaced = false;
    std::string saved;
};

}  // namespace qv::testing

#endif
