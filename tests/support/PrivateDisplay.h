#ifndef QV_TEST_PRIVATE_DISPLAY_H
#define QV_TEST_PRIVATE_DISPLAY_H

#include <string>
#include <vector>

namespace qvtest {

// An X server of the test's own for as long as the object lives: other
// tests open windows on the shared display in parallel, and one lying over
// ours hides what ours shows. Without Xvfb the display the tests run under
// is used. The server ends with its last client: SFML keeps its connection
// until the process exits, and killing the server under it would fail the
// process at exit. SFML also keeps the display it first connected to, so a
// process that opened a window before still draws there.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Every display this process may have drawn on: DISPLAY as it started,
    // then each server of its own.
    static const std::vector<std::string>& displays();

private:
    bool replaced = false;
    std::string saved;
};

}  // namespace qvtest

#endif
