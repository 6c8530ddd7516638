/*
 * Checks the log manager through its return values and the quorvane.log it writes in the working
 * directory. The manager is one shared instance, so the fixture stops it after every test, and a
 * test that needs a line on disk before stop() turns flushing on first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/LogManager.h"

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
    // The return value counts the message alone, without time or newline: "Key: " is 5 and "Mail
    // Room" 9, together 14.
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
    // Set outright, since an earlier test may have turned flushing on in the shared instance.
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
    // Started again with no stop() between; flushing is not turned on again, so the test also
    // expects the setting to last.
    ASSERT_EQ(log.start(), 0);
    log.write("from the second run");
    const std::string text = readLog();
    EXPECT_EQ(text.find("from the first run"), std::string::npos);
    EXPECT_NE(text.find("from the second run"), std::string::npos);
}

TEST_F(LogManagerTest, WritingWithoutALogFileWritesNothing) {
    log.stop();
    // Clears away an earlier test's file, so that one found below could only come from this
    // write().
    std::remove("quorvane.log");
    EXPECT_LT(log.write("nobody hears this"), 0);
    EXPECT_FALSE(std::ifstream("quorvane.log").good());
    log.stop();  // a second stop closes nothing
    EXPECT_FALSE(log.isStarted());
}

}  // namespace
