#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <quorvane/SettingsFile.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using Reading = qv::SettingsFile::Reading;

namespace {

// Each test's files in a folder of its own under the scratch folder.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::absolute("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        path = (folder / "settings.ini").string();
    }

    void put(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }

    static std::string contentOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::vector<std::string> namesIn(const fs::path& where) {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(where)) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }

    fs::path folder;
    std::string path;
};

TEST_F(SettingsFileTest, ReadsKeysAndValuesAroundCommentsBlankLinesAndSpacing) {
    put("\xEF\xBB\xBF# written by hand\n"
        "\n"
        "   # an indented comment\n"
        "fullscreen=on\r\n"
        "\tmute   =  No  \n"
        "name = a value = with # in it\n"
        "empty =\n"
        "last = 1");
    qv::SettingsFile file(path);
    std::string error;
    ASSERT_EQ(file.read(error), Reading::Read) << error;
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"fullscreen", "on"}, {"mute", "No"}, {"name", "a value = with # in it"}, {"empty", ""},
                    {"last", "1"}};
    for (const auto& e : expected) {
        const std::string* value = file.find(e.key);
        ASSERT_NE(value, nullptr) << e.key;
        EXPECT_EQ(*value, e.value) << e.key;
    }
    EXPECT_EQ(file.find("#"), nullptr);
    EXPECT_EQ(file.find("written"), nullptr);
    EXPECT_TRUE(file.checkKeys({"fullscreen", "mute", "name", "empty", "last"}, error)) << error;
}

TEST_F(SettingsFileTest, AFileItCannotUnderstandIsRefusedByItsLineAndNothingOfItIsKept) {
    const struct {
        const char* name;
        std::string content;
        int line;
        const char* why;
    } cases[] = {
        {"a word alone", "garbage\n", 1, "not a \"key = value\" line"},
        {"after good lines and comments", "# mine\n\nfullscreen = true\nmute\n", 4, "not a \"key = value\" line"},
        {"no key", "fullscreen = true\n = false\n", 2, "no key before \"=\""},
        {"a space in the key", "full screen = true\n", 1, "\"full screen\" is not a key"},
        {"a key twice", "mute = on\n\nmute = off\n", 3, "\"mute\" again (first on line 1)"},
        {"binary", "\x7f" "ELF\x02\x01\x01\0\0\0"s, 1, "not text (control characters)"},
        {"a NUL in a value", "fullscreen = true\r\nmute = tr\0ue\n"s, 2, "not text (control characters)"},
        {"a carriage return inside", "mute = on\rfullscreen = on\n", 1, "not text (control characters)"},
    };
    for (const auto& c : cases) {
        put(c.content);
        qv::SettingsFile file(path);
        std::string error;
        EXPECT_EQ(file.read(error), Reading::Refused) << c.name;
        const std::string start = path + " line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(start, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(file.find("fullscreen"), nullptr) << c.name << ": a refused file keeps nothing";
        EXPECT_EQ(contentOf(path), c.content) << c.name << ": reading changes nothing";
    }
}

TEST_F(SettingsFileTest, UnknownKeysAndValuesThatAreNoBooleanAreRefusedByTheirLine) {
    put("# settings\nfullscreen = yes\nmute = maybe\nvolume = 3\nfocus =\n");
    qv::SettingsFile file(path);
    std::string error;
    ASSERT_EQ(file.read(error), Reading::Read) << error;

    EXPECT_FALSE(file.checkKeys({"fullscreen", "mute", "focus"}, error));
    EXPECT_EQ(error, path + " line 4: unknown key \"volume\" (known: fullscreen, mute, focus)");

    bool value = false;
    EXPECT_TRUE(file.getBoolean("fullscreen", value, error)) << error;
    EXPECT_TRUE(value);
    EXPECT_FALSE(file.getBoolean("mute", value, error));
    EXPECT_EQ(error, path + " line 3: mute is \"maybe\"; it takes true or false (or on/off, yes/no, 1/0)");
    EXPECT_FALSE(file.getBoolean("focus", value, error));
    EXPECT_EQ(error.rfind(path + " line 5: focus has no value;", 0), 0u) << error;

    value = true;
    EXPECT_TRUE(file.getBoolean("absent", value, error)) << "a key not in the file is no error";
    EXPECT_TRUE(value) << "and leaves the value as it was";
}

TEST_F(SettingsFileTest, BooleansAreReadInEveryUsualSpellingAndWrittenAsTrueOrFalse) {
    const struct {
        const char* text;
        bool known, value;
    } cases[] = {
        {"true", true, true},   {"false", true, false}, {"on", true, true},    {"off", true, false},
        {"yes", true, true},    {"no", true, false},    {"1", true, true},     {"0", true, false},
        {"TRUE", true, true},   {"Off", true, false},   {"yEs", true, true},   {"", false, false},
        {"2", false, false},    {"tru", false, false},  {"onn", false, false}, {"true false", false, false},
        {"01", false, false},   {"y", false, false},
    };
    for (const auto& c : cases) {
        bool value = !c.value;
        EXPECT_EQ(qv::parseBoolean(c.text, value), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, !c.value) << c.text << ": an unknown word leaves the value alone";
        }
    }

    qv::SettingsFile file(path);
    file.setHeading("Line one\n\nLine three");
    file.setBoolean("fullscreen", true);
    file.setBoolean("mute", false);
    file.set("name", "x");
    file.setBoolean("fullscreen", false);
    EXPECT_EQ(file.text(), "# Line one\n#\n# Line three\nfullscreen = false\nmute = false\nname = x\n");
}

TEST_F(SettingsFileTest, WritingReplacesTheFileWholeAndMakesItsFolderAndReadsBackTheSame) {
    const fs::path deep = folder / "config" / "game" / "settings.ini";
    qv::SettingsFile file(deep.string());
    file.setHeading("Kept between runs.");
    file.setBoolean("fullscreen", true);
    file.setBoolean("mute", false);
    std::string error;
    ASSERT_TRUE(file.write(error)) << error;
    EXPECT_EQ(namesIn(deep.parent_path()), std::vector<std::string>{"settings.ini"}) << "no temporary file is left";

    qv::SettingsFile again(deep.string());
    ASSERT_EQ(again.read(error), Reading::Read) << error;
    bool fullscreen = false;
    bool mute = true;
    EXPECT_TRUE(again.getBoolean("fullscreen", fullscreen, error) && again.getBoolean("mute", mute, error)) << error;
    EXPECT_TRUE(fullscreen);
    EXPECT_FALSE(mute);

    // A longer file replaced by a shorter one: nothing of the old one stays.
    std::ofstream(deep, std::ios::binary) << std::string(500, '#') << "\nold = 1\n";
    ASSERT_TRUE(file.write(error)) << error;
    EXPECT_EQ(contentOf(deep), "# Kept between runs.\nfullscreen = true\nmute = false\n");
    EXPECT_EQ(namesIn(deep.parent_path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, AFileThatIsALinkIsWrittenWhereTheLinkPoints) {
    fs::create_directories(folder / "dotfiles");
    std::ofstream(folder / "dotfiles" / "game.ini") << "mute = on\n";
    fs::create_symlink("dotfiles/game.ini", path);
    qv::SettingsFile file(path);
    std::string error;
    ASSERT_EQ(file.read(error), Reading::Read) << error;
    file.setBoolean("mute", false);
    ASSERT_TRUE(file.write(error)) << error;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(contentOf(folder / "dotfiles" / "game.ini"), "mute = false\n");
}

TEST_F(SettingsFileTest, WhatIsNoSettingsFileIsRefusedAndAMissingOneIsNoError) {
    qv::SettingsFile file(path);
    std::string error;
    EXPECT_EQ(file.read(error), Reading::Missing);
    EXPECT_EQ(error, "");

    fs::create_directory(path);
    EXPECT_EQ(file.read(error), Reading::Refused);
    EXPECT_EQ(error, path + ": is a folder, not a settings file");
    fs::remove(path);

    // A pipe would block the read for ever.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    error.clear();
    EXPECT_EQ(file.read(error), Reading::Refused);
    EXPECT_EQ(error, path + ": is not a plain file");
    fs::remove(path);

    put(std::string(70 * 1024, '#'));
    error.clear();
    EXPECT_EQ(file.read(error), Reading::Refused);
    EXPECT_EQ(error, path + ": is larger than 64 KiB, not a settings file");
}

TEST_F(SettingsFileTest, AWriteThatFailsSaysWhyAndLeavesWhatWasThere) {
    // A folder where the file should be.
    fs::create_directories(fs::path(path) / "inside");
    qv::SettingsFile file(path);
    file.setBoolean("mute", true);
    std::string error;
    EXPECT_FALSE(file.write(error));
    EXPECT_EQ(error.rfind(path + ": cannot be replaced (", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.ini"}) << "the temporary file is removed";

    // A file where its folder should be.
    std::ofstream(folder / "a-file") << "x";
    qv::SettingsFile nested((folder / "a-file" / "settings.ini").string());
    EXPECT_FALSE(nested.write(error));
    EXPECT_NE(error.find("the folder " + (folder / "a-file").string() + " cannot be made"), std::string::npos)
        << error;
    EXPECT_EQ(contentOf(folder / "a-file"), "x");
}

TEST_F(SettingsFileTest, PermissionsRefusedAreReported) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "runs as root, whom permissions do not stop";
    }
    put("mute = on\n");
    fs::permissions(path, fs::perms::none);
    qv::SettingsFile file(path);
    std::string error;
    EXPECT_EQ(file.read(error), Reading::Refused);
    EXPECT_EQ(error, path + ": cannot be read (Permission denied)");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    file.setBoolean("mute", false);
    EXPECT_FALSE(file.write(error));
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(error, path + ": cannot write in " + folder.string() + " (Permission denied)");
    EXPECT_EQ(contentOf(path), "mute = on\n");
}

}  // namespace
