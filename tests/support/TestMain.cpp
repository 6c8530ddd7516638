// Runs the tests in a scratch folder of their own, with the game's font and
// data folders linked in: the engine reads and writes relative to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        return 2;
    }
    const fs::path scratch(made);
    const fs::path root(QV_SOURCE_DIR);
    for (const char* name : {"qv-font.ttf", "sprites", "sounds"}) {
        std::error_code ignored;
        fs::create_symlink(root / name, scratch / name, ignored);
    }
    fs::current_path(scratch);

    const int result = RUN_ALL_TESTS();

    fs::current_path(root);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return result;
}
