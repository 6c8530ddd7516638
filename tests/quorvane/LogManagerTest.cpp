#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include <quorvane/LogManager.h>

namespace {

std::string readLog() {
    std::ifstream file("quorvane.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LogManagerTest : public ::testing::Test {
protected:
    void TearDown() override { log.stop(); }
    qv::LogManager& log = qv::LogManager::instance();
};

TEST_F(LogManagerTest, StartOpensTheLogWithItsFirstLine) {
    ASSERT_EQ(log.start(), 0);
    EXPECT_TRUE(log.isStarted());
    log.stop();
    EXPECT_FALSE(log.isStarted());
    EXPECT_TRUE(std::regex_match(readLog(), std::regex(R"(\d\d:\d\d:\d\d: LogManager started up\n)")));
}

TEST_F(LogManagerTest, LinesAreTimePrefixedAndEndWithOneNewline) {
    ASSERT_EQ(log.start(), 0);
    log.setFlushEachLine(true);
    EXPECT_EQ(log.write("Key: %s", "Mail Room"), 14);
    EXPECT_EQ(log.write("%s", ""), 0);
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
    EXPECT_EQ(readLog().find("held back"), std::string::npos);
    log.stop();
    EXPECT_NE(readLog().find("held back"), std::string::npos);
}

TEST_F(LogManagerTest, ASecondStartTruncates) {
    ASSERT_EQ(log.start(), 0);
    log.setFlushEachLine(true);
    log.write("from the first run");
    ASSERT_EQ(log.start(), 0);
    log.write("from the second run");
    const std::string text = readLog();
    EXPECT_EQ(text.find("from the first run"), std::string::npos);
    EXPECT_NE(text.find("from the second run"), std::string::npos);
}

TEST_F(LogManagerTest, WritingWithoutALogFileWritesNothing) {
    log.stop();
    std::remove("quorvane.log");
    EXPECT_LT(log.write("nobody hears this"), 0);
    EXPECT_FALSE(std::ifstream("quorvane.log").good());
    log.stop();  // a second stop closes nothing
    EXPECT_FALSE(log.isStarted());
}

// Something in the way of the log file. set() puts it there (false when it
// cannot here), clear() takes it away again.
struct Obstacle {
    const char* name;
    bool (*set)();
    void (*clear)();
    const char* reason;  // part of the failure reason
};

namespace fs = std::filesystem;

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
         fs::create_symlink("/dev/full", "quorvane.log", failed);
         return !failed;
     },
     [] { fs::remove("quorvane.log"); }, "No space left"},
    {"ReadOnlyFolder",
     [] {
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
    void TearDown() override {
        GetParam().clear();
        LogManagerTest::TearDown();
    }
};

TEST_P(UnwritableLogTest, StartFailsWithAReasonAndWritesAreHarmless) {
    const Obstacle& c = GetParam();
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
    if (fs::is_directory("quorvane.log")) {
        EXPECT_TRUE(fs::is_empty("quorvane.log"));
    }

    // Once the way is clear the log works again and the reason is gone.
    c.clear();
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.failureReason(), "");
    log.setFlushEachLine(true);
    log.write("back again");
    EXPECT_TRUE(std::regex_match(readLog(), std::regex(R"(\d\d:\d\d:\d\d: LogManager started up\n)"
                                                       R"(\d\d:\d\d:\d\d: back again\n)")))
        << readLog();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableLogTest, ::testing::ValuesIn(OBSTACLES),
                         [](const ::testing::TestParamInfo<Obstacle>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
