/*
 * Gives a test process its own Xvfb server by running shell commands and pointing DISPLAY at the
 * number the server reports. The constructor leaves the environment alone until that number has
 * arrived, and the destructor puts DISPLAY back only if it did.
 */
#include <quorvane/testing/PrivateDisplay.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace qv::testing {

namespace {

std::vector<std::string>& known() {
    static std::vector<std::string> names = [] {
        const char* value = std::getenv("DISPLAY");
        return std::vector<std::string>{value != nullptr ? value : ""};
    }();
    return names;
}

}  // namespace

const std::vector<std::string>& PrivateDisplay::displays() { return known(); }

PrivateDisplay::PrivateDisplay() {
    // The first call records the DISPLAY the process started with, so it has to come before
    // setenv() below.
    known();
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        return;
    }
    // -displayfd takes a free display number without a race; the number
    // comes back in a file of this process's own.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("quorvane-display-" + std::to_string(getpid()) + "-" + std::to_string(known().size())))
                                 .string();
    // The server starts in the background, so the loop below could otherwise read a number left in
    // an old file of the same name.
    std::remove(file.c_str());
    const std::string command = "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>'" + file +
                                "' 2>/dev/null &";
    if (std::system(command.c_str()) != 0) {
        return;
    }
    std::string number;
    // At most 200 waits of 50 ms, ten seconds in all; the shell's status above does not tell
    // whether the server came up.
    for (int tries = 0; tries < 200 && number.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream(file) >> number;
    }
    std::remove(file.c_str());
    if (number.empty()) {
        return;
    }
    const char* previous = std::getenv("DISPLAY");
    saved = previous != nullptr ? previous : "";
    replaced = true;
    known().push_back(":" + number);
    setenv("DISPLAY", known().back().c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    if (!replaced) {
        return;
    }
    // One passing client, so that a server nobody else connected to ends too.
    [[maybe_unused]] const int status = std::system("xdotool getdisplaygeometry >/dev/null 2>&1");
    // xdotool finds the server through DISPLAY, so the old value returns only after it.
    if (saved.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", saved.c_str(), 1);
    }
}

}  // namespace qv::testing
