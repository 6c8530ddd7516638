/*
 * Checks the disk at each call; a failed lookup yields "", not an exception.
 */
#include <quorvane/SystemFont.h>

#include <filesystem>
#include <system_error>

namespace qv {

std::string SystemFont::path() {
    std::error_code unknown;
    return std::filesystem::is_regular_file(DEBIAN_PATH, unknown) ? std::string(DEBIAN_PATH) : std::string();
}

}  // namespace qv
