/*
 * Gives the fuzz targets a temporary folder and a way to print a finding and stop.
 */
#include "FuzzReport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

namespace {

// Kept at file scope because an atexit handler takes no arguments; a second makeScratch would
// overwrite it and leave the first folder undeleted.
std::filesystem::path scratch;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

std::filesystem::path makeScratch() {
    // mkdtemp writes the name it chose over the six X's, so the pattern must be a modifiable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratch = pattern;
    std::atexit(removeScratch);
    return scratch;
}

std::string shown(const std::string& text) {
    // 300 characters are quoted whole; 301 become the first 300 and "(301 characters)".
    return text.size() <= 300 ? "'" + text + "'"
                              : "'" + text.substr(0, 300) + "'... (" + std::to_string(text.size()) + " characters)";
}

void fault(const char* reader, const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n  %s\n", reader, what.c_str(), shown(detail).c_str());
    std::abort();
}

}  // namespace qvfuzz
