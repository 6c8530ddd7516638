/*
 * These tests drive the one shared LogManager through start, write and stop, then judge it by its
 * return values and by the text that reached the disk. The log is a real file in the working
 * folder, read back through a separate stream, so buffering and truncation both show. Name
 * conflicts are staged with files locked from inside the test process, and failures with a folder,
 * a full device or a read-only directory standing in the log's place. Since the manager outlives
 * each test, a test that changes its file name or blocks its path has to undo that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <quorvane/LogManager.h>

namespace {

namespace fs = std::filesystem;

// Opens the file anew on each call, so it sees what the log manager has handed to the system and
// not what still sits in its buffer. A missing file reads as an empty string.
std::string readLog() {
    std::ifstream file("quorvane.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LogManagerTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so the next test does not begin with the log still open.
    void TearDown() override { log.stop(); }
    qv::LogManager& log = qv::LogManager::instance();
};

TEST_F(LogManagerTest, StartOpensTheLogWithItsFirstLine) {
    ASSERT_EQ(log.start(), 0);
    EXPECT_TRUE(log.isStarted());
    log.stop();
    EXPECT_FALSE(log.isStarted());
    // regex_match has to cover the whole text, so any extra line or missing newline fails. The log
    // is read after stop() because this test does not ask for flushing.
    EXPECT_TRUE(std::regex_match(readLog(), std::regex(R"(\d\d:\d\d:\d\d: LogManager started up\n)")));
}

TEST_F(LogManagerTest, LinesAreTimePrefixedAndEndWithOneNewline) {
    ASSERT_EQ(log.start(), 0);
    log.setFlushEachLine(true);
    // The result counts the formatted message without time prefix or newline: "Key: " is 5
    // characters and "Mail Room" 9, together 14.
    EXPECT_EQ(log.write("Key: %s", "Mail Room"), 14);
    // An empty message counts 0 characters yet still makes a line, the one with a bare prefix in
    // the pattern below.
    EXPECT_EQ(log.write("%s", ""), 0);
    // The text is "-3|07|x|0.500000": 2 + 2 + 1 + 8 characters and 3 bars make 16.
    EXPECT_EQ(log.write("%d|%02d|%c|%f", -3, 7, 'x', 0.5), 16);
    const std::regex expected(
        R"(\d\d:\d\d:\d\d: LogManager started up\n)"
        R"(\d\d:\d\d:\d\d: Key: Mail Room\n)"
        R"(\d\d:\d\d:\d\d: \n)"
        R"(\d\d:\d\d:\d\d: -3\|07\|x\|0\.500000\n)");
    EXPECT_TRUE(std::regex_match(readLog(), expected)) << readLog();
}

TEST_F(LogManagerTest, WithoutFlushLinesWaitForStop) {
    ASSERT_EQ(log.start(), 0);
    log.setFlushEachLine(false);
    log.write("held back");
    // The line is missing from the file although write() has returned; stop() is what brings it
    // out.
    EXPECT_EQ(readLog().find("held back"), std::string::npos);
    log.stop();
    EXPECT_NE(readLog().find("held back"), std::string::npos);
}

TEST_F(LogManagerTest, ASecondStartTruncates) {
    ASSERT_EQ(log.start(), 0);
    log.setFlushEachLine(true);
    log.write("from the first run");
    // Started again without a stop in between. The flush setting has to survive this, because the
    // second line is read back while the log is still open.
    ASSERT_EQ(log.start(), 0);
    log.write("from the second run");
    const std::string text = readLog();
    EXPECT_EQ(text.find("from the first run"), std::string::npos);
    EXPECT_NE(text.find("from the second run"), std::string::npos);
}

TEST_F(LogManagerTest, WritingWithoutALogFileWritesNothing) {
    log.stop();
    std::remove("quorvane.log");
    // A write to a stopped log reports a negative number and must not create the file that was
    // just removed.
    EXPECT_LT(log.write("nobody hears this"), 0);
    EXPECT_FALSE(std::ifstream("quorvane.log").good());
    log.stop();  // a second stop closes nothing
    EXPECT_FALSE(log.isStarted());
}

// Another game running in the same folder, holding its log as the log
// manager does.
class OtherGamesLog {
public:
    OtherGamesLog(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
        // The temporary stream above closes at the end of its statement, so the text is on disk
        // before this open. flock() ties the lock to this one open of the file, so the log
        // manager's own open conflicts with it even within the same process. LOCK_NB makes a lock
        // that is already taken fail at once instead of waiting.
        file = ::open(path.c_str(), O_RDONLY);
        locked = file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor gives up the lock; the file and its text stay behind.
    ~OtherGamesLog() { ::close(file); }
    bool locked = false;

private:
    int file = -1;
};

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(LogManagerTest, ALogAnotherGameHoldsIsLeftWholeAndThisGameNumbersItsOwn) {
    // The number goes before the extension and starts at 2. The dot in "logs.d" belongs to the
    // folder and a leading dot starts no extension, so "logs.d/log" and "logs.d/.log" get "-2" at
    // their very end.
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* opened;
    } cases[] = {
        {"quorvane.log", {}, "quorvane.log"},
        {"quorvane.log", {"quorvane.log"}, "quorvane-2.log"},
        {"quorvane.log", {"quorvane.log", "quorvane-2.log"}, "quorvane-3.log"},
        {"logs.d/game.log", {"logs.d/game.log"}, "logs.d/game-2.log"},
        {"logs.d/log", {"logs.d/log"}, "logs.d/log-2"},
        {"logs.d/.log", {"logs.d/.log"}, "logs.d/.log-2"},
    };
    fs::create_directory("logs.d");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.opened);
        // Declared inside the loop so that each row's locks are released before the next row takes
        // the same names again.
        std::vector<std::unique_ptr<OtherGamesLog>> others;
        for (const std::string& taken : c.taken) {
            others.push_back(std::make_unique<OtherGamesLog>(taken, "the other game's line\n"));
            ASSERT_TRUE(others.back()->locked);
        }
        log.setFileName(c.name);
        ASSERT_EQ(log.start(), 0) << log.failureReason();
        // The requested name stays as it was set; the name really in use is reported separately,
        // and is empty again after stop().
        EXPECT_EQ(log.getFileName(), c.name);
        EXPECT_EQ(log.getOpenedFileName(), c.opened);
        log.write("this game's line");
        log.stop();
        EXPECT_EQ(log.getOpenedFileName(), "");
        for (const std::string& taken : c.taken) {
            EXPECT_EQ(fileText(taken), "the other game's line\n") << taken;
        }
        EXPECT_NE(fileText(c.opened).find("this game's line"), std::string::npos);
    }

    // The other games gone, the first name is this one's again, emptied.
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.getOpenedFileName(), "logs.d/.log");
    log.stop();
    EXPECT_EQ(fileText("logs.d/.log").find("other game"), std::string::npos);

    std::vector<std::unique_ptr<OtherGamesLog>> others;
    others.push_back(std::make_unique<OtherGamesLog>("busy.log", "1\n"));
    // With busy.log itself this takes nine names, 2 to 9 being the "8 more" of the message. The
    // search ends there, so busy-10.log must not appear.
    for (int number = 2; number <= 9; ++number) {
        others.push_back(std::make_unique<OtherGamesLog>("busy-" + std::to_string(number) + ".log", "n\n"));
    }
    log.setFileName("busy.log");
    EXPECT_EQ(log.start(), -1);
    EXPECT_EQ(log.failureReason(), "cannot open busy.log: it and 8 more numbered names are the logs of other games running now");
    EXPECT_FALSE(fs::exists("busy-10.log"));
    EXPECT_EQ(fileText("busy.log"), "1\n");
    // The name is kept by the shared manager, and the other tests read quorvane.log.
    log.setFileName("quorvane.log");
}

// Something in the way of the log file. set() puts it there (false when it
// cannot here), clear() takes it away again.
struct Obstacle {
    const char* name;
    bool (*set)();
    void (*clear)();
    const char* reason;  // part of the failure reason
};

// Lambdas without captures convert to the plain function pointers of the struct. Each set() first
// removes the log left by the earlier start, since the obstacle needs its name or, in the
// read-only folder, its absence.
const Obstacle OBSTACLES[] = {
    {"LogIsAFolder",
     [] {
         fs::remove("quorvane.log");
         return fs::create_directory("quorvane.log");
     },
     [] { fs::remove("quorvane.log"); }, "Is a directory"},
    // Opens, but takes nothing: only the first line written out tells.
    {"DiskFull",
     [] {
         fs::remove("quorvane.log");
         std::error_code failed;
         // With an error code a refused symlink makes set() return false, which skips the test
         // instead of throwing.
         fs::create_symlink("/dev/full", "quorvane.log", failed);
         return !failed;
     },
     [] { fs::remove("quorvane.log"); }, "No space left"},
    {"ReadOnlyFolder",
     [] {
         // This has to come before the permissions change, as deleting a file needs write access
         // to its folder.
         fs::remove("quorvane.log");
         fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         // Root writes there all the same.
         return access(".", W_OK) != 0;
     },
     [] { fs::permissions(".", fs::perms::owner_write, fs::perm_options::add); }, "Permission denied"},
};

class UnwritableLogTest : public LogManagerTest, public ::testing::WithParamInterface<Obstacle> {
protected:
    // Clears the obstacle even when the test stopped early, or it would block every later test in
    // this folder. Clearing twice does no harm.
    void TearDown() override {
        GetParam().clear();
        LogManagerTest::TearDown();
    }
};

TEST_P(UnwritableLogTest, StartFailsWithAReasonAndWritesAreHarmless) {
    const Obstacle& c = GetParam();
    // A good start comes first, so the failing one below has a running log to bring down.
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.failureReason(), "");
    if (!c.set()) {
        GTEST_SKIP() << "cannot make " << c.name << " here";
    }

    // A restart that fails leaves the log stopped.
    EXPECT_EQ(log.start(), -1);
    EXPECT_FALSE(log.isStarted());
    EXPECT_NE(log.failureReason().find("quorvane.log"), std::string::npos) << log.failureReason();
    EXPECT_NE(log.failureReason().find(c.reason), std::string::npos) << log.failureReason();
    log.setFlushEachLine(true);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(log.write("line %d of nowhere %s", i, "at all"), 0);
    }
    log.stop();
    log.stop();
    EXPECT_FALSE(log.isStarted());
    // In the folder case nothing may have been created inside it by the failed start or the
    // thousand writes.
    if (fs::is_directory("quorvane.log")) {
        EXPECT_TRUE(fs::is_empty("quorvane.log"));
    }

    // Once the way is clear the log works again and the reason is gone.
    c.clear();
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.failureReason(), "");
    log.setFlushEachLine(true);
    log.write("back again");
    // The exact match also shows that none of the refused lines was kept back and written later.
    EXPECT_TRUE(std::regex_match(readLog(), std::regex(R"(\d\d:\d\d:\d\d: LogManager started up\n)"
                                                       R"(\d\d:\d\d:\d\d: back again\n)")))
        << readLog();
}

// The name function makes each obstacle's name the suffix of its test, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableLogTest, ::testing::ValuesIn(OBSTACLES),
                         [](const ::testing::TestParamInfo<Obstacle>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
