/*
 * Checks how qv::SettingsFile parses, looks up, edits and saves a key = value file, by running it
 * against real files, links, pipes and folders on disk. The fixture gives the tests a folder named
 * after the running test, a path to settings.ini inside it and helpers to write, read back and
 * list files. A typical test puts raw bytes at that path, makes a SettingsFile for it, calls read
 * or sets values and calls write, then compares the return value, the error text and the exact
 * bytes left behind. Errors are compared with the path included, so the wording of messages is
 * part of what is held fixed here. POSIX calls are used for modes, pipes and process numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
    // Runs before each test. The folder name comes from the test's name, so tests don't share
    // files.
    void SetUp() override {
        // Absolute, because the link tests store paths under this folder as link targets, and a
        // relative target would be resolved from the link's own folder instead of the working
        // directory.
        folder = fs::absolute("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        path = (folder / "settings.ini").string();
    }

    // Replaces whatever was at the path. The stream is a temporary, so it is flushed and closed at
    // the end of the statement and the bytes are on disk before the next call. Writing a
    // std::string keeps embedded NUL bytes.
    void put(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }

    // Returns the bytes unchanged, line ends included. A file that can't be opened gives an empty
    // string, the same as an empty file, so a check that a file exists needs more than this.
    static std::string contentOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Lists hidden names as well, which is how the tests notice a leftover temporary file. The
    // order is whatever the file system gives, so a caller expecting more than one name has to
    // sort.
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
    // Each line carries one parsing rule. The byte order mark must be skipped or the first line
    // would not start with "#". The first "=" splits the line, so name gets "a value = with # in
    // it", and a "#" inside a value starts no comment. Spaces, tabs and the "\r" before a line end
    // are trimmed, and the last line needs no newline.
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
        // A null pointer means the key is absent. "empty =" must give a pointer to an empty string
        // instead, which this check tells apart.
        const std::string* value = file.find(e.key);
        ASSERT_NE(value, nullptr) << e.key;
        EXPECT_EQ(*value, e.value) << e.key;
    }
    // Comment lines must leave no key behind, neither their marker nor their first word.
    EXPECT_EQ(file.find("#"), nullptr);
    EXPECT_EQ(file.find("written"), nullptr);
    EXPECT_TRUE(file.checkKeys({"fullscreen", "mute", "name", "empty", "last"}, error)) << error;
}

TEST_F(SettingsFileTest, AFileItCannotUnderstandIsRefusedByItsLineAndNothingOfItIsKept) {
    const struct {
        const char* name;
        // A std::string, so that literals with the s suffix keep the bytes after a NUL. The binary
        // case splits its literal after \x7f because the E that follows is a hex digit and would
        // be taken into the escape.
        std::string content;
        Reading reading;
        int line;
        const char* why;
    } cases[] = {
        {"a word alone", "garbage\n", Reading::NotSettings, 1, "not a \"key = value\" line"},
        {"after good lines and comments", "# mine\n\nfullscreen = true\nmute\n", Reading::Refused, 4,
         "not a \"key = value\" line"},
        {"no key", "fullscreen = true\n = false\n", Reading::Refused, 2, "no key before \"=\""},
        {"a space in the key", "full screen = true\n", Reading::NotSettings, 1, "\"full screen\" is not a key"},
        {"a key twice", "mute = on\n\nmute = off\n", Reading::Refused, 3, "\"mute\" again (first on line 1)"},
        {"a section unclosed", "mute = on\n[keys\n", Reading::Refused, 2, "\"[keys\" is not a section"},
        {"a key twice in a section", "[keys]\nup = W\n[keys]\nup = Z\n", Reading::Refused, 4,
         "\"up\" again (first on line 2)"},
        {"binary", "\x7f" "ELF\x02\x01\x01\0\0\0"s, Reading::NotSettings, 1, "not text (control characters)"},
        {"a NUL in a value", "fullscreen = true\r\nmute = tr\0ue\n"s, Reading::NotSettings, 2,
         "not text (control characters)"},
        {"a carriage return inside", "mute = on\rfullscreen = on\n", Reading::NotSettings, 1,
         "not text (control characters)"},
    };
    for (const auto& c : cases) {
        put(c.content);
        qv::SettingsFile file(path);
        std::string error;
        EXPECT_EQ(file.read(error), c.reading) << c.name;
        const std::string start = path + " line " + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the path and the line number.
        EXPECT_EQ(error.rfind(start, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        // Reading is all or nothing: where fullscreen = true stands on a line before the bad one,
        // it was valid by itself and must still not be found.
        EXPECT_EQ(file.find("fullscreen"), nullptr) << c.name << ": a refused file keeps nothing";
        EXPECT_TRUE(file.settingsIn("keys").empty()) << c.name;
        EXPECT_EQ(contentOf(path), c.content) << c.name << ": reading changes nothing";
    }
}

TEST_F(SettingsFileTest, SectionsGroupKeysAndTheTopSectionIsTheKeysBeforeTheFirst) {
    put("mute = on\n; a comment too\n[keys]\nup = W\nup-too = Up\n[ other ]\nup = 8\n[keys]\nhide = H\n");
    qv::SettingsFile file(path);
    std::string error;
    ASSERT_EQ(file.read(error), Reading::Read) << error;
    EXPECT_EQ(*file.find("mute"), "on");
    // The same key may stand in several sections. A lookup without a section sees only the top one
    // and doesn't fall through to the others.
    EXPECT_EQ(file.find("up"), nullptr) << "not in the top section";
    EXPECT_EQ(*file.find("up", "keys"), "W");
    EXPECT_EQ(*file.find("up", "other"), "8");
    std::vector<std::string> keys;
    for (const qv::SettingsFile::Setting& setting : file.settingsIn("keys")) {
        keys.push_back(setting.key + "@" + std::to_string(setting.line));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"up@4", "up-too@5", "hide@9"}));

    EXPECT_FALSE(file.checkKeys({"mute"}, error, {"keys"}));
    EXPECT_EQ(error, path + " line 7: in the unknown section \"[other]\" (known: keys)");
    EXPECT_TRUE(file.checkKeys({"mute"}, error, {"keys", "other"})) << error;
}

TEST_F(SettingsFileTest, UnknownKeysAndValuesThatAreNoBooleanAreRefusedByTheirLine) {
    put("# settings\nfullscreen = yes\nmute = maybe\nvolume = 3\nfocus =\n");
    qv::SettingsFile file(path);
    std::string error;
    // Reading checks only the form of the lines. Unknown keys and values that are no boolean pass
    // here and are caught by checkKeys and getBoolean afterwards.
    ASSERT_EQ(file.read(error), Reading::Read) << error;

    EXPECT_FALSE(file.checkKeys({"fullscreen", "mute", "focus"}, error));
    EXPECT_EQ(error, path + " line 4: unknown key \"volume\" (known: fullscreen, mute, focus)");

    bool value = false;
    EXPECT_TRUE(file.getBoolean("fullscreen", value, error)) << error;
    EXPECT_TRUE(value);
    EXPECT_FALSE(file.getBoolean("mute", value, error));
    EXPECT_EQ(error, path + " line 3: mute is \"maybe\"; it takes true or false (or on/off, yes/no, 1/0)");
    // An empty value gets a message of its own instead of being quoted as "".
    EXPECT_FALSE(file.getBoolean("focus", value, error));
    EXPECT_EQ(error.rfind(path + " line 5: focus has no value;", 0), 0u) << error;

    // Starts as true so that a reset to false would show. A caller can thus put its default in the
    // variable before the call.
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
        // Starts as the opposite of the expected value. For "off" it starts true and must become
        // false, and for "2" it starts true and must stay true, so both a missing write and an
        // unwanted one are seen.
        bool value = !c.value;
        EXPECT_EQ(qv::parseBoolean(c.text, value), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, !c.value) << c.text << ": an unknown word leaves the value alone";
        }
    }

    qv::SettingsFile file(path);
    // Each heading line gets "# " in front, and an empty one becomes a bare "#" without a trailing
    // space.
    file.setHeading("Line one\n\nLine three");
    file.setBoolean("fullscreen", true);
    file.setBoolean("mute", false);
    file.set("name", "x");
    // Setting a key again replaces its value in place: fullscreen stays ahead of mute in the text
    // and appears once.
    file.setBoolean("fullscreen", false);
    EXPECT_EQ(file.text(), "# Line one\n#\n# Line three\nfullscreen = false\nmute = false\nname = x\n");
}

TEST_F(SettingsFileTest, WritingANewFileMakesItsFolderAndReadsBackTheSame) {
    // SetUp makes neither config nor game, so write has to create two levels of folders.
    const fs::path deep = folder / "config" / "game" / "settings.ini";
    qv::SettingsFile file(deep.string());
    file.setHeading("Kept between runs.");
    file.setBoolean("fullscreen", true);
    file.setBoolean("mute", false);
    std::string error;
    ASSERT_TRUE(file.write(error)) << error;
    EXPECT_EQ(contentOf(deep), "# Kept between runs.\nfullscreen = true\nmute = false\n");
    EXPECT_EQ(namesIn(deep.parent_path()), std::vector<std::string>{"settings.ini"}) << "no temporary file is left";
    // The note stays empty because there was no earlier file to move aside.
    EXPECT_EQ(file.getNote(), "");
    struct stat status {};
    ASSERT_EQ(::stat(deep.c_str(), &status), 0);
    // The mask keeps the permission bits only, since st_mode also holds the file type.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a new file is the user's alone";

    // A second object, so that the values can come only from the disk. Both variables below start
    // opposite to what is expected.
    qv::SettingsFile again(deep.string());
    ASSERT_EQ(again.read(error), Reading::Read) << error;
    bool fullscreen = false;
    bool mute = true;
    EXPECT_TRUE(again.getBoolean("fullscreen", fullscreen, error) && again.getBoolean("mute", mute, error)) << error;
    EXPECT_TRUE(fullscreen);
    EXPECT_FALSE(mute);
}

// What the user wrote stays line for line; only the values set change.
TEST_F(SettingsFileTest, AWriteChangesOnlyTheValuesSetAndKeepsEveryOtherLine) {
    struct Set {
        const char* section;
        const char* key;
        const char* value;
    };
    // A new key goes straight after the last setting of its section, ahead of trailing blanks and
    // comments: "a = 1, b = 2, blank, # later" gets mute after b. A replaced value keeps the
    // spacing and line end around it, but "fullscreen =" with nothing after the sign gains a
    // space. A last line without a newline stays so when only its value changes, and gets one when
    // something is added below it.
    const struct {
        const char* name;
        std::string before;
        std::vector<Set> sets;
        std::string after;
    } cases[] = {
        {"comments, blanks and unknown keys",
         "# my settings\n\nvolume = 7   \nmute = off\n  # why: the neighbours\nfullscreen=on\n",
         {{"", "mute", "true"}},
         "# my settings\n\nvolume = 7   \nmute = true\n  # why: the neighbours\nfullscreen=on\n"},
        {"the user's spacing and line ends", "\xEF\xBB\xBF\tmute   =\tno\r\nfullscreen =\r\nfocus = x",
         {{"", "mute", "true"}, {"", "fullscreen", "false"}, {"", "focus", "y"}},
         "\xEF\xBB\xBF\tmute   =\ttrue\r\nfullscreen = false\r\nfocus = y"},
        {"a key added after the top section's last", "a = 1\nb = 2\n\n# later\n", {{"", "mute", "true"}},
         "a = 1\nb = 2\nmute = true\n\n# later\n"},
        {"a top key added before the first section", "# mine\n\n[keys]\nup = W\n", {{"", "mute", "true"}},
         "# mine\nmute = true\n\n[keys]\nup = W\n"},
        {"a top key before a section on the first line, after the byte order mark", "\xEF\xBB\xBF[keys]\nup = W\n",
         {{"", "mute", "true"}}, "\xEF\xBB\xBFmute = true\n[keys]\nup = W\n"},
        {"a value in a section", "mute = on\n[keys]\nup = W\n# left\nleft = A\n[other]\nup = 1\n",
         {{"keys", "up", "Z"}, {"keys", "down", "S"}},
         "mute = on\n[keys]\nup = Z\n# left\nleft = A\ndown = S\n[other]\nup = 1\n"},
        {"a new section at the end", "mute = on", {{"keys", "up", "Up"}}, "mute = on\n\n[keys]\nup = Up\n"},
        {"a key twice: both", "mute = on\nmute = on\n", {{"", "mute", "false"}}, "mute = false\nmute = false\n"},
        {"a line it cannot read stays", "%$#@!\nmute = on\n", {{"", "mute", "off"}}, "%$#@!\nmute = off\n"},
    };
    for (const auto& c : cases) {
        put(c.before);
        qv::SettingsFile file(path);
        // No read comes first: write has to load the file itself and apply these values to it.
        // That is also why a duplicated key, which read refuses, is changed in both places here,
        // and why an unreadable line next to a good one is carried over.
        for (const Set& set : c.sets) {
            file.set(set.key, set.value, set.section);
        }
        std::string error;
        EXPECT_TRUE(file.write(error)) << c.name << ": " << error;
        EXPECT_EQ(contentOf(path), c.after) << c.name;
        // After a write the text in memory must equal the bytes on disk.
        EXPECT_EQ(file.text(), c.after) << c.name;
        // A single name shows both that no temporary file is left and that the old file was
        // edited, not moved aside.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.ini"}) << c.name;
    }
}

TEST_F(SettingsFileTest, ValuesForANewFileOnlyAreLeftOutOfAFileThatIsKept) {
    const struct {
        const char* name;
        std::string before;  // "" for no file
        std::string after;
    } cases[] = {
        {"no file", "", "mute = true\nvolume = 100\n"},
        {"a file kept", "# mine\n", "# mine\nmute = true\n"},
        {"a file moved aside", "\x01\x02\n", "mute = true\nvolume = 100\n"},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty folder, so a file moved aside by one case can't affect
        // another.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // An empty string means that no file is made, which is not the same as making an empty
        // one.
        if (!c.before.empty()) {
            put(c.before);
        }
        qv::SettingsFile file(path);
        file.setBoolean("mute", true);
        // Written only when the file is started afresh, whether none existed or the old one was
        // moved aside. A file holding just a comment counts as kept, so volume is left out there.
        file.setInNewFile("volume", "100");
        std::string error;
        ASSERT_TRUE(file.write(error)) << c.name << ": " << error;
        EXPECT_EQ(contentOf(path), c.after) << c.name;
    }
}

TEST_F(SettingsFileTest, AWriteTakesTheFileAsItIsThenNotAsItWasRead) {
    put("mute = on\n");
    qv::SettingsFile file(path);
    std::string error;
    ASSERT_EQ(file.read(error), Reading::Read) << error;
    // Changes the file behind the object's back. Writing from what read loaded would lose the
    // comment and the fullscreen line, so write has to take the current content and put only mute
    // = false into it.
    put("# edited while the game ran\nmute = on\nfullscreen = on\n");
    file.setBoolean("mute", false);
    ASSERT_TRUE(file.write(error)) << error;
    EXPECT_EQ(contentOf(path), "# edited while the game ran\nmute = false\nfullscreen = on\n");
    EXPECT_EQ(*file.find("fullscreen"), "on") << "what was written is what is read now";
}

TEST_F(SettingsFileTest, WhatIsNoSettingsFileIsMovedAsideNeverWrittenOver) {
    const struct {
        const char* name;
        std::string content;
        const char* why;
    } cases[] = {
        {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "line 2: not text"},
        {"no key = value line", "Dear diary,\ntoday I played.\n", "line 1: not a \"key = value\" line"},
        {"too big", std::string(70 * 1024, '#'), ": is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        put(c.content);
        // Takes the first backup name, which forces the move to pick .bad.2.
        std::ofstream(path + ".bad") << "an older one\n";
        qv::SettingsFile file(path);
        file.setHeading("Fresh.");
        file.setBoolean("mute", true);
        std::string error;
        // Moving a file aside is a success, so write returns true and tells of the move through
        // getNote instead of the error.
        ASSERT_TRUE(file.write(error)) << error;
        EXPECT_EQ(contentOf(path), "# Fresh.\nmute = true\n");
        EXPECT_EQ(contentOf(path + ".bad.2"), c.content) << "moved aside whole";
        EXPECT_EQ(contentOf(path + ".bad"), "an older one\n") << "an earlier one is not written over either";
        const std::string& note = file.getNote();
        EXPECT_EQ(note.rfind(path, 0), 0u) << note;
        EXPECT_NE(note.find(c.why), std::string::npos) << note;
        EXPECT_NE(note.find("; it was moved to " + path + ".bad.2"), std::string::npos) << note;
    }
}

TEST_F(SettingsFileTest, ALinkStaysALinkAndItsTargetIsReplacedWithItsMode) {
    const fs::path dotfiles = folder / "dotfiles";
    const fs::path target = dotfiles / "game.ini";
    // Resets the target's folder and removes the link at path, which deletes the link itself and
    // not what it points to. Empty content makes no target, which leaves a later link dangling.
    // The mode is set to 0644 explicitly, to be independent of the umask and to differ from the
    // 0600 of a new file.
    auto linked = [&](const std::string& content) {
        fs::remove_all(dotfiles);
        fs::remove(path);
        fs::create_directories(dotfiles);
        if (!content.empty()) {
            std::ofstream(target) << content;
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
        }
    };
    // Uses a new object each time, so nothing carries over from one link layout to the next.
    auto save = [&](std::string& error) {
        qv::SettingsFile file(path);
        file.setBoolean("mute", false);
        return file.write(error);
    };
    std::string error;

    // A chain: settings.ini -> middle.ini -> dotfiles/game.ini.
    linked("# mine\nmute = on\n");
    // Both links are relative, so each must be resolved from the folder that holds it. Replacing
    // the first link's direct target would turn middle.ini into a plain file.
    fs::create_symlink("dotfiles/game.ini", folder / "middle.ini");
    fs::create_symlink("middle.ini", path);
    ASSERT_TRUE(save(error)) << error;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(folder / "middle.ini")) << "the middle link is no plain file";
    EXPECT_EQ(contentOf(target), "# mine\nmute = false\n");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "the target keeps its mode";
    EXPECT_EQ(namesIn(dotfiles), std::vector<std::string>{"game.ini"});
    // The reset above does not cover this link, so it is removed here.
    fs::remove(folder / "middle.ini");

    // Dangling into a folder that is there: followed.
    linked("");
    fs::create_symlink(target, path);
    ASSERT_TRUE(save(error)) << error;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(contentOf(target), "mute = false\n");

    // Dangling into a folder that is not: refused, nothing made.
    fs::remove(path);
    fs::create_symlink(folder / "gone" / "game.ini", path);
    // Missing folders are created for a plain path, but not for the target of a link.
    EXPECT_FALSE(save(error));
    EXPECT_EQ(error, path + ": is a link to " + (folder / "gone" / "game.ini").string() + ", whose folder does not exist");
    EXPECT_FALSE(fs::exists(folder / "gone"));

    // A loop.
    fs::remove(path);
    // The link names itself, so following it would not end without the limit on links.
    fs::create_symlink("settings.ini", path);
    EXPECT_FALSE(save(error));
    EXPECT_EQ(error, path + ": is a chain of more than 40 links");

    // A link to what is no settings file: left alone.
    linked("#!/bin/sh\necho hello\n");
    fs::remove(path);
    fs::create_symlink(target, path);
    EXPECT_FALSE(save(error));
    EXPECT_NE(error.find("; the file it links to, " + target.string() + ", is left as it is"), std::string::npos)
        << error;
    EXPECT_EQ(contentOf(target), "#!/bin/sh\necho hello\n");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(namesIn(dotfiles), std::vector<std::string>{"game.ini"});
}

TEST_F(SettingsFileTest, TemporaryFilesLeftByAnEarlierRunAreRemovedAtTheNextWrite) {
    // Sets the time after the write, because writing would bring it back to now.
    const auto touch = [&](const std::string& name, std::chrono::minutes age) {
        std::ofstream(folder / name) << "half";
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    };
    // No process has a number this large; the parent of this test is alive.
    touch(".settings.ini.999999999-a1B2c3", std::chrono::minutes(0));
    touch(".settings.ini." + std::to_string(::getppid()) + "-zzzzzz", std::chrono::minutes(10));
    touch(".settings.ini.Ab12Cd", std::chrono::minutes(5));
    touch(".settings.ini.Xy98Zw", std::chrono::minutes(0));
    touch(".other.ini.Ab12Cd", std::chrono::minutes(5));
    qv::SettingsFile file(path);
    file.setBoolean("mute", true);
    std::string error;
    ASSERT_TRUE(file.write(error)) << error;
    std::vector<std::string> names = namesIn(folder);
    std::sort(names.begin(), names.end());
    // In sorted order the digits of the process number come before "Xy98Zw", and the names with a
    // leading dot come before settings.ini.
    EXPECT_EQ(names, (std::vector<std::string>{".other.ini.Ab12Cd", ".settings.ini." + std::to_string(::getppid()) + "-zzzzzz",
                                               ".settings.ini.Xy98Zw", "settings.ini"}));
}

TEST_F(SettingsFileTest, WhatIsNoSettingsFileIsRefusedAndAMissingOneIsNoError) {
    qv::SettingsFile file(path);
    std::string error;
    // A missing file has its own result and leaves the error empty, so a caller can go on with its
    // defaults.
    EXPECT_EQ(file.read(error), Reading::Missing);
    EXPECT_EQ(error, "");

    fs::create_directory(path);
    EXPECT_EQ(file.read(error), Reading::NotSettings);
    EXPECT_EQ(error, path + ": is a folder, not a settings file");
    fs::remove(path);

    // A pipe would block the read for ever.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    error.clear();
    EXPECT_EQ(file.read(error), Reading::NotSettings);
    EXPECT_EQ(error, path + ": is not a plain file");
    file.setBoolean("mute", true);
    // Only plain files are moved aside. Anything else at the path makes write fail with the same
    // message as read.
    EXPECT_FALSE(file.write(error)) << "a pipe is neither read nor moved";
    EXPECT_EQ(error, path + ": is not a plain file");
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
    fs::remove(path);

    put(std::string(70 * 1024, '#'));
    error.clear();
    EXPECT_EQ(file.read(error), Reading::NotSettings);
    EXPECT_EQ(error, path + ": is larger than 64 KiB, not a settings file");
}

TEST_F(SettingsFileTest, AWriteThatFailsSaysWhyAndLeavesWhatWasThere) {
    // A folder where the file should be.
    fs::create_directories(fs::path(path) / "inside");
    qv::SettingsFile file(path);
    file.setBoolean("mute", true);
    std::string error;
    EXPECT_FALSE(file.write(error));
    EXPECT_EQ(error, path + ": is a folder, not a settings file");
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.ini"}) << "the temporary file is removed";

    // A file where its folder should be.
    std::ofstream(folder / "a-file") << "x";
    // Here a plain file takes the place of the parent folder, so creating the folder has to fail.
    // The write reports this even though no value was set.
    qv::SettingsFile nested((folder / "a-file" / "settings.ini").string());
    EXPECT_FALSE(nested.write(error));
    EXPECT_NE(error.find("the folder " + (folder / "a-file").string() + " cannot be made"), std::string::npos)
        << error;
    EXPECT_EQ(contentOf(folder / "a-file"), "x");
}

TEST_F(SettingsFileTest, PermissionsRefusedAreReported) {
    // Root bypasses the permission checks, so the failures expected below would not happen.
    if (geteuid() == 0) {
        GTEST_SKIP() << "runs as root, whom permissions do not stop";
    }
    put("mute = on\n");
    fs::permissions(path, fs::perms::none);
    qv::SettingsFile file(path);
    std::string error;
    EXPECT_EQ(file.read(error), Reading::NotSettings);
    EXPECT_EQ(error, path + ": cannot be read (Permission denied)");
    // Makes the file readable again, so that the next failure can come only from the folder.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    // Without the write bit the file can still be found and read, but no new file can be created
    // next to it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    file.setBoolean("mute", false);
    EXPECT_FALSE(file.write(error));
    // Restored before the results are checked, so the folder is usable again whatever they are.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(error, path + ": cannot write in " + folder.string() + " (Permission denied)");
    EXPECT_EQ(contentOf(path), "mute = on\n");
}

}  // namespace
