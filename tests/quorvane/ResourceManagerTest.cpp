/*
 * Loads sprites, sounds and music from files and checks what is stored, what is found by label and
 * exactly which messages are logged. The log doubles as a test output: it is flushed line by line,
 * read back without time prefixes and emptied by a restart whenever a case needs a fresh list.
 * Sprites vanish when the manager stops, but sounds and music stay for the whole process, so their
 * counts are compared with a value taken beforehand. For the same reason the tests that fill those
 * two tables stand at the end. Audio checks can be swapped to act out a machine without a device.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/AudioDevice.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include "support/LogLines.h"

namespace {

using Lines = std::vector<std::string>;

// Builds a path without looking for the file, so it serves the tests of missing files too.
std::string fixture(const std::string& name) { return std::string(QV_FIXTURES_DIR) + "/" + name; }

void writeFile(const std::string& path, const std::string& text) {
    // Binary mode writes the line ends just as given, which the carriage return test depends on.
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Starts only what loading needs: the log and the resource manager.
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log comes first because the loaders report through it, and flushing lets messages()
        // read it while it is open. The manager is stopped before it is started, so that each test
        // begins without sprites.
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        qv::LogManager::instance().setFlushEachLine(true);
        resources.stop();
        ASSERT_EQ(resources.start(), 0);
    }
    void TearDown() override {
        resources.stop();
        // Puts the regular device checks back after a test that replaced them, also when that test
        // ended early.
        qv::AudioDevice::useChecks(nullptr);
        qv::LogManager::instance().stop();
    }

    // The messages logged since SetUp, without time prefixes.
    static Lines messages() { return qvtest::messagesSinceLogStart(); }
    // Starting the log again truncates it. The flush setting made in SetUp stays in force.
    static void clearLog() { ASSERT_EQ(qv::LogManager::instance().start(), 0); }

    qv::ResourceManager& resources = qv::ResourceManager::instance();
};

TEST_F(ResourceManagerTest, IsAStartedManagerNamedResourceManager) {
    EXPECT_EQ(resources.getType(), "ResourceManager");
    EXPECT_TRUE(resources.isStarted());
    resources.stop();
    EXPECT_FALSE(resources.isStarted());
}

// ---- Sprites -------------------------------------------------------------

TEST_F(ResourceManagerTest, LoadsAGoodSpriteFile) {
    ASSERT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "good"), 0);
    // Comparing the whole list means that a stray warning fails the test as well.
    EXPECT_EQ(messages(), Lines{"Loaded sprite successfully"});
    EXPECT_EQ(resources.getSpriteCount(), 1);
    const qv::Sprite* sprite = resources.findSprite("good");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLabel(), "good");
    EXPECT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getColor(), qv::Color::Magenta);
    // A frame is its rows joined without separators: two rows of width 3, "abc" and "d f", give
    // six characters.
    EXPECT_EQ(sprite->getFrame(0).getString(), "abcd f");
    EXPECT_EQ(sprite->getFrame(1).getString(), "1234 6");
    EXPECT_EQ(sprite->getFrame(1).getWidth(), 3);
    EXPECT_EQ(sprite->getFrame(1).getHeight(), 2);
}

TEST_F(ResourceManagerTest, CarriageReturnsBeforeLineFeedsAreNotPartOfTheLines) {
    std::ifstream good(fixture("sprite-good.txt"));
    std::string text;
    for (std::string line; std::getline(good, line);) {
        // getline() has removed the line feed, so each line gets both characters back. If the
        // loader kept the carriage return, a row of 3 would measure 4 and the colour name would
        // match nothing.
        text += line + "\r\n";
    }
    writeFile("crlf.txt", text);
    ASSERT_EQ(resources.loadSprite("crlf.txt", "crlf"), 0);
    const qv::Sprite* sprite = resources.findSprite("crlf");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), qv::Color::Magenta);
    EXPECT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getFrame(0).getString(), "abcd f");
    EXPECT_EQ(sprite->getFrame(1).getString(), "1234 6");
}

TEST_F(ResourceManagerTest, OddButValidHeaders) {
    // One character after each tag is skipped, whatever it is.
    ASSERT_EQ(resources.loadSprite(fixture("sprite-odd-separators.txt"), "odd"), 0);
    const qv::Sprite* odd = resources.findSprite("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getFrameCount(), 1);
    EXPECT_EQ(odd->getWidth(), 2);
    EXPECT_EQ(odd->getHeight(), 1);
    EXPECT_EQ(odd->getColor(), qv::Color::White);  // "Red" is not a colour name
    EXPECT_EQ(odd->getFrame(0).getString(), "ab");

    // "frames3": the 3 is skipped, so no frames are read.
    ASSERT_EQ(resources.loadSprite(fixture("sprite-digit-after-tag.txt"), "none"), 0);
    const qv::Sprite* none = resources.findSprite("none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getFrameCount(), 0);
    EXPECT_EQ(none->getColor(), qv::Color::Blue);
    // Asking for a frame the sprite does not have gives an empty frame, not an error.
    EXPECT_TRUE(none->getFrame(0).isEmpty());

    ASSERT_EQ(resources.loadSprite(fixture("sprite-height-zero.txt"), "flat"), 0);
    const qv::Sprite* flat = resources.findSprite("flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getFrameCount(), 2);
    EXPECT_EQ(flat->getColor(), qv::Color::Green);
    // A frame of height 0 has no text but still counts as a frame, unlike the missing one above.
    EXPECT_FALSE(flat->getFrame(1).isEmpty());
    EXPECT_EQ(flat->getFrame(1).getString(), "");
    EXPECT_EQ(messages(), Lines(3, "Loaded sprite successfully"));
}

// A name that is not matched loads as white and is no reason to refuse the file. Case and trailing
// blanks both count, so "Red" and "red " end up white.
TEST_F(ResourceManagerTest, ColourNamesAreMatchedExactly) {
    const std::pair<const char*, qv::Color> cases[] = {
        {"black", qv::Color::Black},   {"red", qv::Color::Red},       {"green", qv::Color::Green},
        {"yellow", qv::Color::Yellow}, {"blue", qv::Color::Blue},     {"magenta", qv::Color::Magenta},
        {"cyan", qv::Color::Cyan},     {"white", qv::Color::White},   {"Red", qv::Color::White},
        {"red ", qv::Color::White},    {"purple", qv::Color::White},  {"", qv::Color::White},
    };
    for (const auto& [name, color] : cases) {
        // Each name gets its own label, because a lookup returns the first sprite stored under a
        // label and would keep showing the first colour.
        const std::string label = std::string("colour-") + name;
        writeFile("colour.txt", std::string("frames 1\nwidth 1\nheight 1\ncolor ") + name + "\nx\nend\n");
        ASSERT_EQ(resources.loadSprite("colour.txt", label), 0) << name;
        ASSERT_NE(resources.findSprite(label), nullptr);
        EXPECT_EQ(resources.findSprite(label)->getColor(), color) << "'" << name << "'";
    }
}

struct FailingFile {
    std::string file;
    // The complete list of messages, in the order in which they are logged.
    Lines log;
};

// googletest finds this function by the type of its argument and uses it to show the file's path
// when a case fails.
void PrintTo(const FailingFile& value, std::ostream* out) { *out << value.file; }

class SpriteFileFailure : public ResourceManagerTest, public ::testing::WithParamInterface<FailingFile> {};

TEST_P(SpriteFileFailure, LogsWhyAndStoresNothing) {
    // Each test starts with no sprites, so a count of 0 below means that nothing of the failed
    // load was kept.
    ASSERT_EQ(resources.loadSprite(GetParam().file, "bad"), -1);
    EXPECT_EQ(messages(), GetParam().log);
    EXPECT_EQ(resources.getSpriteCount(), 0);
    EXPECT_EQ(resources.findSprite("bad"), nullptr);
}

const Lines HEADER_ERROR{"Error reading header in file"};
// Every missing tag is reported, not just the first. The number tells how many header lines had
// been accepted: 0 when none fits, 1 in the case below where frames was read but width is missing.
const Lines NO_TAGS{"Did not find tag frames at line number 0", "Did not find tag width at line number 0",
                    "Did not find tag height at line number 0", "Did not find tag color at line number 0",
                    "Error reading header in file"};

// A missing colour does not end the load: reading goes on to the rows and fails there. A file that
// stops without a line feed has "no more data", while one that stops just after a line feed yields
// a last line of size 0. The final case passes the fixture folder itself, which can be opened but
// gives no lines, so it fails on its tags and not as "File not found".
INSTANTIATE_TEST_SUITE_P(
    Files, SpriteFileFailure,
    ::testing::Values(
        FailingFile{fixture("sprite-does-not-exist.txt"), {"File not found"}},
        FailingFile{fixture("sprite-missing-width.txt"),
                    {"Did not find tag width at line number 1", "Did not find tag height at line number 1",
                     "Did not find tag color at line number 1", "Error reading header in file"}},
        FailingFile{fixture("sprite-missing-color.txt"),
                    {"Did not find tag color at line number 3",
                     "Error at line 3: ''end''. Expected size 2, line size is 3 "}},
        FailingFile{fixture("sprite-frames-minus-one.txt"), HEADER_ERROR},
        FailingFile{fixture("sprite-cut-short-at-eof.txt"), {"Error reading frame: no more data at line number 5"}},
        FailingFile{fixture("sprite-cut-short-after-newline.txt"),
                    {"Error at line 5: ''''. Expected size 2, line size is 0 "}},
        FailingFile{fixture("sprite-trailing-blank.txt"),
                    {"Error at line 4: ''ab ''. Expected size 2, line size is 3 "}},
        FailingFile{fixture("sprite-end-upper-case.txt"), {"Error at line 6: ''END''. Expected ''end''"}},
        // The first frame was fine; the whole sprite goes all the same.
        FailingFile{fixture("sprite-end-trailing-blank.txt"), {"Error at line 9: ''end ''. Expected ''end''"}},
        FailingFile{fixture("sprite-no-end.txt"), {"Error at line 6: ''''. Expected ''end''"}},
        // Header values no sprite can have.
        FailingFile{fixture("sprite-frames-huge.txt"), HEADER_ERROR},
        FailingFile{fixture("sprite-width-huge.txt"), HEADER_ERROR},
        FailingFile{fixture("sprite-height-negative.txt"), HEADER_ERROR},
        FailingFile{fixture("sprite-frames-absent.txt"), HEADER_ERROR},
        FailingFile{fixture("sprite-frames-overflow.txt"), HEADER_ERROR},
        // Its frames could not be told from "no frame".
        FailingFile{fixture("sprite-zero-size.txt"), HEADER_ERROR},
        // Not sprite files at all.
        FailingFile{fixture("sound-tone.ogg"), NO_TAGS},
        FailingFile{QV_FIXTURES_DIR, NO_TAGS}),
    [](const ::testing::TestParamInfo<FailingFile>& info) {
        // Test names may hold letters, digits and underscores, so "sprite-no-end.txt" becomes
        // "sprite_no_end_txt". They stay distinct because the file names do.
        std::string name = info.param.file.substr(info.param.file.find_last_of('/') + 1);
        for (char& c : name) {
            // isalnum() is undefined for negative values, which a plain char can have.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// Resident memory from /proc/self/status, in KB: "VmRSS" now, "VmHWM" the
// peak since resetPeakMemory().
long memoryKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Includes the colon in the comparison so that a longer field name with the same beginning
        // does not match.
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            // stol() skips the blanks before the number and stops at the unit behind it.
            return std::stol(line.substr(field.size() + 1));
        }
    }
    // The field was not found. The caller requires the starting value to be above 0, so this
    // cannot pass for a measurement.
    return -1;
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 here sets the recorded peak back to the memory in use now.
    clear << "5";
    // The write may sit in the stream's buffer until this point, so a refusal by the system shows
    // only after closing.
    clear.close();
    return !clear.fail();
}

// A line may be far longer than any sprite is wide; reading it must cost no
// more memory than a short one, and a header's sizes allocate nothing by
// themselves.
TEST_F(ResourceManagerTest, HugeLinesAndSizesAreReadInBoundedMemory) {
    // 50 * 1048576 = 52428800 bytes, the line size quoted in the expected message for the long
    // row.
    constexpr std::size_t HUGE_LINE = 50u << 20;
    // Less than a third of one long line, so a loader that held the entire line in memory would go
    // over it.
    constexpr long BOUND_KB = 16 * 1024;
    const std::string header = "frames 1\nwidth 3\nheight 1\ncolor red\n";
    // The file is made of before, then fill repeated count times, then after.
    struct Case {
        const char* what;
        std::string before;
        char fill;
        std::size_t count;
        std::string after;
        int result;
        Lines log;
    };
    const Case cases[] = {
        {"one character", "", 'a', HUGE_LINE, "", -1, NO_TAGS},
        {"a row",
         header,
         'x',
         HUGE_LINE,
         "\nend\n",
         -1,
         {"Error at line 4: ''" + std::string(4096, 'x') + "''. Expected size 3, line size is 52428800 "}},
        {"an end line",
         header + "abc\n",
         'e',
         HUGE_LINE,
         "\n",
         -1,
         {"Error at line 5: ''" + std::string(4096, 'e') + "''. Expected ''end''"}},
        {"blanks before a value", "frames ", ' ', HUGE_LINE, "1\nwidth 3\nheight 1\ncolor red\nabc\nend\n", 0,
         Lines{"Loaded sprite successfully"}},
        {"a colour name", "frames 1\nwidth 3\nheight 1\ncolor ", 'r', HUGE_LINE, "\nabc\nend\n", 0,
         Lines{"Loaded sprite successfully"}},
        {"the largest sizes, two rows given",
         "frames 4096\nwidth 4096\nheight 4096\ncolor red\n" + std::string(4096, 'w') + "\n",
         'w',
         4096,
         "\n",
         -1,
         {"Error at line 6: ''''. Expected size 4096, line size is 0 "}},
        {"sizes of two thousand million", "frames 2000000000\nwidth 2000000000\nheight 2000000000\ncolor red\n",
         'a', 4096, "\n", -1, HEADER_ERROR},
    };
    ASSERT_TRUE(resetPeakMemory()) << "cannot reset the peak in /proc/self/clear_refs";
    for (const Case& each : cases) {
        {
            // The block around this closes the file before it is loaded and frees the piece before
            // memory is measured.
            std::ofstream file("huge.txt", std::ios::binary);
            file << each.before;
            const std::string piece(1u << 20, each.fill);
            // Writes in pieces of 1 MB so that the test never holds the long line itself. The last
            // piece is cut to what is left: a count of 4096 takes a single short write.
            for (std::size_t left = each.count; left > 0; left -= std::min(left, piece.size())) {
                file.write(piece.data(), static_cast<std::streamsize>(std::min(left, piece.size())));
            }
            file << each.after;
        }
        clearLog();
        // The peak is set back right before the load; otherwise an earlier case's peak would be
        // measured again.
        ASSERT_TRUE(resetPeakMemory());
        const long before = memoryKb("VmRSS");
        // The case's description is also the sprite's label, by which two of them are looked up
        // after the loop.
        EXPECT_EQ(resources.loadSprite("huge.txt", each.what), each.result) << each.what;
        const long peak = memoryKb("VmHWM");
        ASSERT_GT(before, 0);
        // What counts is the growth during this load, as the test program's own size differs from
        // one machine to another.
        EXPECT_LT(peak - before, BOUND_KB) << each.what << ": " << peak - before << " KB more at the peak";
        EXPECT_EQ(messages(), each.log) << each.what;
        std::remove("huge.txt");
    }
    ASSERT_NE(resources.findSprite("a colour name"), nullptr);
    EXPECT_EQ(resources.findSprite("a colour name")->getColor(), qv::Color::White);
    ASSERT_NE(resources.findSprite("blanks before a value"), nullptr);
    EXPECT_EQ(resources.findSprite("blanks before a value")->getFrame(0).getString(), "abc");
}

TEST_F(ResourceManagerTest, SizeBoundsAreInclusive) {
    struct Case {
        int frames;
        int width;
        int height;
        int result;
    };
    // Each limit is tried at its value, which must load, and one above it, which must not. The
    // frame limit is tried with height 0, where a frame is just its "end" line and the file stays
    // small.
    const Case cases[] = {
        {1, qv::MAX_SPRITE_WIDTH, 1, 0},      {1, qv::MAX_SPRITE_WIDTH + 1, 1, -1},
        {1, 1, qv::MAX_SPRITE_HEIGHT, 0},     {1, 1, qv::MAX_SPRITE_HEIGHT + 1, -1},
        {qv::MAX_SPRITE_FRAMES, 1, 0, 0},     {qv::MAX_SPRITE_FRAMES + 1, 1, 0, -1},
    };
    for (const Case& each : cases) {
        std::ostringstream text;
        text << "frames " << each.frames << "\nwidth " << each.width << "\nheight " << each.height
             << "\ncolor red\n";
        const std::string row(static_cast<std::size_t>(each.width), 'x');
        for (int f = 0; f < each.frames; ++f) {
            for (int r = 0; r < each.height; ++r) {
                text << row << '\n';
            }
            text << "end\n";
        }
        writeFile("bounds.txt", text.str());
        clearLog();
        const int before = resources.getSpriteCount();
        EXPECT_EQ(resources.loadSprite("bounds.txt", "bounds"), each.result)
            << each.frames << " " << each.width << "x" << each.height;
        // All cases share one label, and each successful load still adds a sprite of its own.
        EXPECT_EQ(resources.getSpriteCount(), before + (each.result == 0 ? 1 : 0));
        EXPECT_EQ(messages(), each.result == 0 ? Lines{"Loaded sprite successfully"} : HEADER_ERROR);
    }
    const qv::Sprite* sprite = resources.findSprite("bounds");
    ASSERT_NE(sprite, nullptr);
    // The lookup gives the first sprite stored, the one of greatest width from the first case,
    // whose only row is the whole frame.
    EXPECT_EQ(sprite->getFrame(0).getString().size(), static_cast<std::size_t>(qv::MAX_SPRITE_WIDTH));
}

TEST_F(ResourceManagerTest, AFailedLoadLeavesEarlierSpritesAlone) {
    ASSERT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "keep"), 0);
    qv::Sprite* kept = resources.findSprite("keep");
    // The failing file is loaded under a label already in use, the case where an existing sprite
    // could be lost.
    ASSERT_EQ(resources.loadSprite(fixture("sprite-no-end.txt"), "keep"), -1);
    ASSERT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "next"), 0);
    EXPECT_EQ(resources.getSpriteCount(), 2);
    // The same address as before: neither the failure nor the later load moved the sprite, so
    // pointers held by a game stay good.
    EXPECT_EQ(resources.findSprite("keep"), kept);
    EXPECT_EQ(kept->getFrame(1).getString(), "1234 6");
    EXPECT_NE(resources.findSprite("next"), nullptr);
}

TEST_F(ResourceManagerTest, LabelsAreFoundExactlyAndFirstComesFirst) {
    ASSERT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "player"), 0);
    // A label in use is accepted again. The later sprite is stored as well but is hidden behind
    // the first.
    ASSERT_EQ(resources.loadSprite(fixture("sprite-height-zero.txt"), "player"), 0);
    const qv::Sprite* found = resources.findSprite("player");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getHeight(), 2);  // the first one, from sprite-good.txt
    // Different case, a trailing blank, a mere beginning and an empty string must all miss.
    for (const char* other : {"Player", "player ", "playe", ""}) {
        EXPECT_EQ(resources.findSprite(other), nullptr) << other;
    }
}

TEST_F(ResourceManagerTest, StopDestroysTheSpritesOnly) {
    ASSERT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "gone"), 0);
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "stays"), 0);
    qv::Sound* sound = resources.findSound("stays");
    resources.stop();
    EXPECT_EQ(resources.getSpriteCount(), 0);
    EXPECT_EQ(resources.findSprite("gone"), nullptr);
    // The very same record is found after stop(), not a reloaded copy.
    EXPECT_EQ(resources.findSound("stays"), sound);
    ASSERT_EQ(resources.start(), 0);
    EXPECT_EQ(resources.findSprite("gone"), nullptr);
    ASSERT_EQ(resources.loadSprite(fixture("sprite-height-zero.txt"), "gone"), 0);
    // Height 0 shows the new sprite; the old one under this label had height 2.
    EXPECT_EQ(resources.findSprite("gone")->getHeight(), 0);
}

TEST_F(ResourceManagerTest, TheSpriteTableHoldsAThousand) {
    for (int i = 0; i < qv::SPRITE_CAPACITY; ++i) {
        ASSERT_EQ(resources.loadSprite(fixture("sprite-height-zero.txt"), "s" + std::to_string(i)), 0) << i;
    }
    // Drops the success messages of the loads above, so the refusal stands alone in the log.
    clearLog();
    // This file loads well elsewhere, so the full table is the one reason to refuse it.
    EXPECT_EQ(resources.loadSprite(fixture("sprite-good.txt"), "one-too-many"), -1);
    EXPECT_EQ(messages(), Lines{"Sprite array full"});
    EXPECT_EQ(resources.getSpriteCount(), qv::SPRITE_CAPACITY);
    EXPECT_EQ(resources.findSprite("one-too-many"), nullptr);
    EXPECT_NE(resources.findSprite("s999"), nullptr);
}

// ---- Sounds and music ----------------------------------------------------

TEST_F(ResourceManagerTest, SoundsDecodeAndPlay) {
    for (const char* file : {"sound-tone.wav", "sound-tone.ogg"}) {
        // Sounds loaded by earlier tests are still in the table, so the count is checked as a
        // difference.
        const int before = resources.getSoundCount();
        ASSERT_EQ(resources.loadSound(fixture(file), file), 0) << file;
        EXPECT_EQ(resources.getSoundCount(), before + 1);
        qv::Sound* sound = resources.findSound(file);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getLabel(), file);
        EXPECT_EQ(sound->getBuffer().getSampleRate(), 8000u);
        EXPECT_EQ(sound->getBuffer().getChannelCount(), 1u);
        EXPECT_NEAR(sound->getBuffer().getDuration().asSeconds(), 0.2f, 0.01f) << file;
        // The SFML sound points to the buffer inside the same record, so the two have to stay
        // together in memory.
        EXPECT_EQ(sound->getSound().getBuffer(), &sound->getBuffer());
        sound->play(false);
        EXPECT_EQ(sound->getSound().getStatus(), sf::Sound::Playing);
        EXPECT_FALSE(sound->getSound().getLoop());
        sound->stop();
        EXPECT_EQ(sound->getSound().getStatus(), sf::Sound::Stopped);
    }
    // A successful sound load logs nothing, unlike that of a sprite.
    EXPECT_EQ(messages(), Lines{});
}

TEST_F(ResourceManagerTest, UnreadableSoundsAreRefusedAndTheirSlotReused) {
    const int before = resources.getSoundCount();
    for (const char* file : {"sound-float.wav", "sound-not-audio.wav", "sound-does-not-exist.wav"}) {
        clearLog();
        EXPECT_EQ(resources.loadSound(fixture(file), "refused"), -1) << file;
        EXPECT_EQ(messages(), Lines{"Unable to load from file"}) << file;
        // A refusal takes up no place: after three of them the next good file still raises the
        // count by exactly one.
        EXPECT_EQ(resources.getSoundCount(), before);
    }
    EXPECT_EQ(resources.findSound("refused"), nullptr);
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "after-refusal"), 0);
    EXPECT_EQ(resources.getSoundCount(), before + 1);
    EXPECT_NE(resources.findSound("after-refusal"), nullptr);
}

// Sounds differ from music here, where an empty label is refused.
TEST_F(ResourceManagerTest, ASoundMayHaveAnEmptyLabel) {
    const int before = resources.getSoundCount();
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), ""), 0);
    EXPECT_EQ(resources.getSoundCount(), before + 1);
    const qv::Sound* sound = resources.findSound("");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getLabel(), "");
    EXPECT_EQ(resources.findSound("missing-sound"), nullptr);
}

TEST_F(ResourceManagerTest, MusicStreamsAndLoops) {
    for (const char* file : {"sound-tone.ogg", "sound-tone.wav"}) {
        const int before = resources.getMusicCount();
        ASSERT_EQ(resources.loadMusic(fixture(file), file), 0) << file;
        EXPECT_EQ(resources.getMusicCount(), before + 1);
        qv::Music* music = resources.findMusic(file);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->getLabel(), file);
        // The duration is known as soon as the file is open; a hundredth of a second either way
        // allows for the two formats.
        EXPECT_NEAR(music->getMusic().getDuration().asSeconds(), 0.2f, 0.01f) << file;
        music->play(true);
        EXPECT_EQ(music->getMusic().getStatus(), sf::Music::Playing);
        EXPECT_TRUE(music->getMusic().getLoop());
        music->stop();
        EXPECT_EQ(music->getMusic().getStatus(), sf::Music::Stopped);
    }
    // The capital S makes this another label.
    EXPECT_EQ(resources.findMusic("Sound-tone.ogg"), nullptr);
    EXPECT_EQ(messages(), Lines{});
}

TEST_F(ResourceManagerTest, MusicIsOpenedBeforeItsLabelIsChecked) {
    const int before = resources.getMusicCount();
    struct Case {
        const char* file;
        const char* label;
        const char* message;
    };
    // An unreadable file with an empty label reports the file, which shows that opening comes
    // first. The label's own message appears only for a file that opens.
    const Case cases[] = {
        {"sound-does-not-exist.ogg", "", "Unable to load from file"},
        {"sound-not-audio.wav", "", "Unable to load from file"},
        {"sound-not-audio.wav", "refused", "Unable to load from file"},
        {"sound-tone.ogg", "", "Empty label not allowed"},
    };
    for (const Case& each : cases) {
        clearLog();
        EXPECT_EQ(resources.loadMusic(fixture(each.file), each.label), -1) << each.file;
        EXPECT_EQ(messages(), Lines{each.message}) << each.file << " '" << each.label << "'";
        EXPECT_EQ(resources.getMusicCount(), before);
    }
    // The refused piece must not be reachable under the empty label either.
    EXPECT_EQ(resources.findMusic(""), nullptr);
    EXPECT_EQ(resources.findMusic("refused"), nullptr);
    ASSERT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), "after-refusal"), 0);
    EXPECT_EQ(resources.getMusicCount(), before + 1);
    EXPECT_NE(resources.findMusic("after-refusal"), nullptr);
}

// A run whose device never opened (OpenAL itself finds the null driver's).
const qv::AudioDevice::Checks NO_DEVICE{[] { return false; }, [] { return true; }};

// Without a device a file is checked as SFML would check it, and what is
// loaded is found under its label as with one; nothing ever plays, and
// SFML is never asked to open a device.
TEST_F(ResourceManagerTest, LoadsDoAsWithADeviceWithoutOneButNothingPlays) {
    struct Case {
        const char* file;
        const char* label;
        int result;
        Lines log;
    };
    const Lines REFUSED{"Unable to load from file"};
    // The expected results hold for both passes below, with and without a device.
    const Case sounds[] = {
        {"sound-tone.wav", "wav", 0, {}},
        {"sound-tone.ogg", "ogg", 0, {}},
        {"sound-float.wav", "float", -1, REFUSED},
        {"sound-not-audio.wav", "not-audio", -1, REFUSED},
        {"sound-does-not-exist.wav", "missing", -1, REFUSED},
    };
    const Case music[] = {
        {"sound-tone.ogg", "ogg", 0, {}},
        {"sound-tone.wav", "wav", 0, {}},
        {"sound-not-audio.wav", "not-audio", -1, REFUSED},
        {"sound-does-not-exist.ogg", "missing", -1, REFUSED},
        {"sound-tone.ogg", "", -1, {"Empty label not allowed"}},
    };
    // Earlier tests in this process may have opened a device already. The check at the end of the
    // pass says something only if there was no context before.
    const bool hadContext = alcGetCurrentContext() != nullptr;
    // The pass without a device comes first, because the other one may leave a context open.
    for (const bool device : {false, true}) {
        qv::AudioDevice::useChecks(device ? nullptr : &NO_DEVICE);
        // Whatever the probe prints is taken out of the test's output and dropped.
        testing::internal::CaptureStderr();
        ASSERT_EQ(qv::AudioDevice::probe(), device);
        testing::internal::GetCapturedStderr();
        // Both passes leave their records in the same tables. Without the suffix the second pass
        // would find the records of the first, which were made without a device.
        const std::string suffix = device ? "-device" : "-none";
        // Loads the case's file under its label with the manager's functions
        // of that kind; the record found under the label, checked.
        const auto load = [&manager = resources, &suffix](const Case& each, auto loadFile, auto find, auto count) {
            clearLog();
            const int before = (manager.*count)();
            // An empty label stays empty, or the case that tests its refusal would be given a
            // valid one.
            const std::string label = each.label[0] != '\0' ? each.label + suffix : "";
            EXPECT_EQ((manager.*loadFile)(fixture(each.file), label), each.result) << each.file << suffix;
            EXPECT_EQ(messages(), each.log) << each.file << " '" << label << "'";
            EXPECT_EQ((manager.*count)(), before + (each.result == 0 ? 1 : 0));
            auto* record = (manager.*find)(label);
            EXPECT_EQ(record != nullptr, each.result == 0) << each.file << suffix;
            if (record != nullptr) {
                EXPECT_EQ(record->getLabel(), label);
            }
            return record;
        };
        using RM = qv::ResourceManager;
        for (const Case& each : sounds) {
            // Refused files give null and skip the playing part.
            if (qv::Sound* sound = load(each, &RM::loadSound, &RM::findSound, &RM::getSoundCount)) {
                EXPECT_EQ(sound->hasSfmlSound(), device);
                sound->play(true);
                // Without a device play() is accepted but starts nothing.
                EXPECT_EQ(sound->isPlaying(), device) << each.file << suffix;
                sound->stop();
                EXPECT_FALSE(sound->isPlaying());
            }
        }
        for (const Case& each : music) {
            if (qv::Music* piece = load(each, &RM::loadMusic, &RM::findMusic, &RM::getMusicCount)) {
                EXPECT_EQ(piece->hasSfmlMusic(), device);
                piece->play(true);
                EXPECT_EQ(piece->isPlaying(), device) << each.file << suffix;
                resources.pauseAudio();
                EXPECT_FALSE(piece->isPlaying());
                resources.resumeAudio();
                // Resuming brings back a piece that was playing and must not start one that never
                // played.
                EXPECT_EQ(piece->isPlaying(), device) << each.file << suffix;
                piece->stop();
                EXPECT_FALSE(piece->isPlaying());
            }
        }
        if (!device && !hadContext) {
            EXPECT_EQ(alcGetCurrentContext(), nullptr) << "SFML opened a device";
        }
    }
}

TEST_F(ResourceManagerTest, PauseStopsSoundsAndHoldsMusicThatPlaysForResume) {
    for (const char* label : {"held", "silent", "stopped-meanwhile"}) {
        ASSERT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), label), 0) << label;
    }
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "looping"), 0);
    // References are enough, as records keep their place while others are loaded.
    qv::Music& held = *resources.findMusic("held");
    qv::Music& silent = *resources.findMusic("silent");
    qv::Music& stoppedMeanwhile = *resources.findMusic("stopped-meanwhile");
    qv::Sound& looping = *resources.findSound("looping");
    // Two pieces play and one stays silent, so the pause has both kinds to tell apart. All of them
    // loop, since the files last just 0.2 seconds and would otherwise end by themselves.
    held.play(true);
    stoppedMeanwhile.play(true);
    looping.play(true);
    ASSERT_TRUE(looping.isPlaying());

    resources.pauseAudio();
    // Sounds are stopped outright and music is paused. Music that was not playing stays stopped
    // and is not marked for resuming.
    EXPECT_EQ(looping.getSound().getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(held.getMusic().getStatus(), sf::Music::Paused);
    EXPECT_EQ(stoppedMeanwhile.getMusic().getStatus(), sf::Music::Paused);
    EXPECT_EQ(silent.getMusic().getStatus(), sf::Music::Stopped);

    // While paused the game stops one piece, starts another and pauses
    // again: what the first pause held is still held.
    stoppedMeanwhile.stop();
    silent.play(true);
    // This pause adds the piece just started to those already held; it must not replace them.
    resources.pauseAudio();
    EXPECT_EQ(silent.getMusic().getStatus(), sf::Music::Paused);
    resources.resumeAudio();
    EXPECT_EQ(held.getMusic().getStatus(), sf::Music::Playing);
    EXPECT_TRUE(held.getMusic().getLoop());
    EXPECT_EQ(silent.getMusic().getStatus(), sf::Music::Playing);
    // Stopping a piece during the pause releases it, so the resume leaves it alone.
    EXPECT_EQ(stoppedMeanwhile.getMusic().getStatus(), sf::Music::Stopped);
    // A sound does not come back after a pause, not even a looping one.
    EXPECT_EQ(looping.getSound().getStatus(), sf::Sound::Stopped);

    // A resume without a pause before it plays nothing again.
    held.pause();
    // The earlier resume used up what was held. This piece was paused by its own pause(), which
    // does not mark it for resuming.
    resources.resumeAudio();
    EXPECT_EQ(held.getMusic().getStatus(), sf::Music::Paused);

    // Without a device neither reaches SFML: what plays plays on.
    qv::AudioDevice::useChecks(&NO_DEVICE);
    testing::internal::CaptureStderr();
    // From here on the engine believes there is no device, while the SFML music started before is
    // still playing.
    ASSERT_FALSE(qv::AudioDevice::probe());
    testing::internal::GetCapturedStderr();
    resources.pauseAudio();
    EXPECT_EQ(silent.getMusic().getStatus(), sf::Music::Playing);
    EXPECT_EQ(held.getMusic().getStatus(), sf::Music::Paused);
    resources.resumeAudio();
    EXPECT_EQ(held.getMusic().getStatus(), sf::Music::Paused);
    // The piece loops and its record outlives the test, so it is stopped on the SFML object itself
    // while the replaced checks are in force.
    silent.getMusic().stop();
}

// The sound and music tables never empty within a process, so these two
// come last: they leave their tables full.
TEST_F(ResourceManagerTest, TheSoundTableHolds128) {
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "first-sound"), 0);
    // Starts from whatever earlier tests left in the table and fills the rest; how many places
    // that is does not matter as long as one was free.
    while (resources.getSoundCount() < qv::SOUND_CAPACITY) {
        ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "more"), 0) << resources.getSoundCount();
    }
    // Empties the log so that the refusal is the single message compared.
    clearLog();
    EXPECT_EQ(resources.loadSound(fixture("sound-tone.ogg"), "one-too-many"), -1);
    EXPECT_EQ(messages(), Lines{"Sound array full"});
    EXPECT_EQ(resources.getSoundCount(), qv::SOUND_CAPACITY);
    EXPECT_EQ(resources.findSound("one-too-many"), nullptr);
    // The record loaded before the table filled up is still found after the refusal.
    EXPECT_NE(resources.findSound("first-sound"), nullptr);
}

TEST_F(ResourceManagerTest, TheMusicTableHolds128) {
    ASSERT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), "first-music"), 0);
    // As with sounds, pieces may share a label, so one name is enough for filling the table.
    while (resources.getMusicCount() < qv::MUSIC_CAPACITY) {
        ASSERT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), "more"), 0) << resources.getMusicCount();
    }
    clearLog();
    EXPECT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), "one-too-many"), -1);
    EXPECT_EQ(messages(), Lines{"Music array full"});
    EXPECT_EQ(resources.getMusicCount(), qv::MUSIC_CAPACITY);
    // The refused piece must not have displaced a stored one or become reachable itself.
    EXPECT_EQ(resources.findMusic("one-too-many"), nullptr);
    EXPECT_NE(resources.findMusic("first-music"), nullptr);
}

}  // namespace
