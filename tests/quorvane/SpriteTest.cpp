/*
 * Checks the sprite containers and the text reader that fills them. The container tests use frames
 * and sprites alone; the reader tests feed strings through a stream and compare three results
 * together: the value returned, the line counter passed by reference, and the messages logged. The
 * counter and the stream carry over from one read to the next, so a sequence of calls walks down
 * the input as a file load would. The log is process-wide state, which is why it is started before
 * a reader test and again before table cases whose messages are compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/Frame.h>
#include <quorvane/LogManager.h>
#include <quorvane/Sprite.h>
#include "support/LogLines.h"

namespace {

using qvtest::messagesSinceLogStart;

using Lines = std::vector<std::string>;

class SpriteReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT rather than EXPECT, because the message comparisons in the tests mean nothing if
        // the log did not start.
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        qv::LogManager::instance().setFlushEachLine(true);
    }
    void TearDown() override { qv::LogManager::instance().stop(); }
};

TEST(FrameTest, OnlyTheZeroByZeroFrameIsEmpty) {
    EXPECT_TRUE(qv::Frame().isEmpty());
    EXPECT_TRUE(qv::Frame(0, 0, "").isEmpty());
    // Rows of nothing are still a frame.
    EXPECT_FALSE(qv::Frame(3, 0, "").isEmpty());
    const qv::Frame frame(2, 2, "ab\ncd");
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_EQ(frame.getWidth(), 2);
    EXPECT_EQ(frame.getHeight(), 2);
    EXPECT_EQ(frame.getString(), "ab\ncd");
}

TEST(SpriteTest, StartsEmptyAndWhite) {
    const qv::Sprite sprite(4);
    EXPECT_EQ(sprite.getWidth(), 0);
    EXPECT_EQ(sprite.getHeight(), 0);
    EXPECT_EQ(sprite.getFrameCount(), 0);
    EXPECT_EQ(sprite.getMaxFrameCount(), 4);
    EXPECT_EQ(sprite.getColor(), qv::Color::White);
    EXPECT_EQ(sprite.getLabel(), "");
    // Asking an unfilled sprite for frame 0 is allowed and gives the empty frame, although the
    // capacity is 4.
    EXPECT_TRUE(sprite.getFrame(0).isEmpty());
}

TEST(SpriteTest, AFullSpriteDropsFurtherFrames) {
    qv::Sprite sprite(2);
    sprite.addFrame(qv::Frame(1, 1, "a"));
    sprite.addFrame(qv::Frame(1, 1, "b"));
    // The capacity is 2, so this third frame is dropped without replacing either of the first two.
    sprite.addFrame(qv::Frame(1, 1, "c"));
    EXPECT_EQ(sprite.getFrameCount(), 2);
    EXPECT_EQ(sprite.getFrame(0).getString(), "a");
    EXPECT_EQ(sprite.getFrame(1).getString(), "b");
    EXPECT_TRUE(sprite.getFrame(2).isEmpty());
}

TEST(SpriteTest, IndicesOutsideTheFramesGiveTheEmptyFrame) {
    qv::Sprite sprite(3);
    sprite.addFrame(qv::Frame(2, 1, "xy"));
    // One frame is held, so only index 0 is valid. Indices 1 and 2 are below the capacity of 3 but
    // still give the empty frame: the limit is the frame count. The two extremes catch index
    // arithmetic that would overflow.
    for (int index : {-1, 1, 2, INT_MAX, INT_MIN}) {
        EXPECT_TRUE(sprite.getFrame(index).isEmpty()) << index;
        EXPECT_TRUE(sprite.frameAt(index).isEmpty()) << index;
    }
    // Equal addresses show that frameAt refers to the same object on both calls.
    EXPECT_EQ(&sprite.frameAt(0), &sprite.frameAt(0));
    EXPECT_EQ(sprite.frameAt(0).text(), "xy");
}

TEST(SpriteTest, AHugeCapacityReservesNothing) {
    // The capacity comes from a file header; it must not size storage.
    qv::Sprite sprite(INT_MAX);
    sprite.addFrame(qv::Frame(1, 1, "a"));
    EXPECT_EQ(sprite.getFrameCount(), 1);
    EXPECT_EQ(sprite.getFrame(0).getString(), "a");
}

struct TagIntCase {
    // Each row is one input line, the number expected from it, the counter afterwards and the
    // messages logged.
    const char* input;
    int value;
    int lineAfter;  // the counter starts at 5
    Lines log;
};

// The tag must match from the first column and in the same case. One character after it is
// skipped, whatever it is, and the rest is converted up to the first character that cannot belong
// to a number. So "frames 12ab" gives 12, while "frames3" loses its 3 as the skipped character and
// gives 0. Values too large for an int stop at INT_MAX or INT_MIN.
TEST_F(SpriteReaderTest, ReadTagInt) {
    const TagIntCase cases[] = {
        {"frames 3\n", 3, 6, {}},
        {"frames 3", 3, 6, {}},
        {"frames 3\r\n", 3, 6, {}},
        {"frames: 3\n", 3, 6, {}},  // ':' skipped, then atoi skips the blank
        {"frames3\n", 0, 6, {}},    // the 3 is the skipped character
        {"frames 12ab\n", 12, 6, {}},
        {"frames  -7\n", -7, 6, {}},
        {"frames -1\n", -1, 6, {}},
        {"frames \n", 0, 6, {}},
        {"frames 99999999999999\n", INT_MAX, 6, {}},
        {"frames -99999999999999\n", INT_MIN, 6, {}},
        {"frames\n", -1, 5, {}},  // no value at all
        {"frame 3\n", -1, 5, {"Did not find tag frames at line number 5"}},
        {"Frames 3\n", -1, 5, {"Did not find tag frames at line number 5"}},
        {" frames 3\n", -1, 5, {"Did not find tag frames at line number 5"}},
        {"", -1, 5, {"Did not find tag frames at line number 5"}},
    };
    for (const TagIntCase& each : cases) {
        // Starting the log again narrows messagesSinceLogStart() to the messages of this case.
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        std::istringstream stream(each.input);
        int line = 5;
        EXPECT_EQ(qv::readTagInt(stream, line, qv::FRAMES_TAG), each.value) << each.input;
        // The counter is what separates a stored -1 from a failure: "frames -1" returns -1 and
        // moves it from 5 to 6, while a missing tag or value returns -1 and leaves it at 5.
        EXPECT_EQ(line, each.lineAfter) << each.input;
        EXPECT_EQ(messagesSinceLogStart(), each.log) << each.input;
    }
}

// Blanks at the end belong to the value, but the CR of a CR LF does not. An empty result with the
// counter unmoved means that there was no value or no tag; only the missing tag is logged.
TEST_F(SpriteReaderTest, ReadTagString) {
    struct Case {
        const char* input;
        std::string value;
        int lineAfter;
        Lines log;
    };
    const Case cases[] = {
        {"color red\n", "red", 1, {}},
        {"color red  \n", "red  ", 1, {}},
        {"color red\r\n", "red", 1, {}},
        {"color=Red\n", "Red", 1, {}},
        {"color\n", "", 0, {}},
        {"colour red\n", "", 0, {"Did not find tag color at line number 0"}},
        {"ab\n", "", 0, {"Did not find tag color at line number 0"}},
    };
    for (const Case& each : cases) {
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        std::istringstream stream(each.input);
        int line = 0;
        EXPECT_EQ(qv::readTagString(stream, line, qv::COLOR_TAG), each.value) << each.input;
        EXPECT_EQ(line, each.lineAfter) << each.input;
        EXPECT_EQ(messagesSinceLogStart(), each.log) << each.input;
    }
}

// The first call uses up "width 4" while looking for frames, so the second finds "frames 2". Only
// the successful read is counted: the counter ends at 1 although two lines are gone from the
// stream.
TEST_F(SpriteReaderTest, AFailedTagStillConsumesItsLine) {
    std::istringstream stream("width 4\nframes 2\n");
    int line = 0;
    EXPECT_EQ(qv::readTagInt(stream, line, qv::FRAMES_TAG), -1);
    EXPECT_EQ(qv::readTagInt(stream, line, qv::FRAMES_TAG), 2);
    EXPECT_EQ(line, 1);
}

TEST_F(SpriteReaderTest, FramesAreReadOneAfterAnother) {
    std::istringstream stream("ab\ncd\nend\n e\r\nf \r\nend\r\nrest");
    int line = 4;
    const qv::Frame first = qv::readFrame(stream, line, 2, 2);
    // Rows are joined with no separator, "ab" and "cd" becoming "abcd". Two rows and the end line
    // move the counter from 4 to 7.
    EXPECT_EQ(first.getString(), "abcd");
    EXPECT_EQ(line, 7);
    const qv::Frame second = qv::readFrame(stream, line, 2, 2);
    EXPECT_EQ(second.getWidth(), 2);
    EXPECT_EQ(second.getHeight(), 2);
    // Blanks inside the width are kept at both ends of a row: " e" and "f " give " ef ".
    EXPECT_EQ(second.getString(), " ef ");
    EXPECT_EQ(line, 10);
    EXPECT_EQ(messagesSinceLogStart(), Lines{});
}

// The number in a message is that of the line being read: with the counter starting at 3, a fault
// in the second line is reported at 4. Input that stops after "ab" without a newline has already
// reached the stream's end and is reported as having no more data, whereas after "ab\n" an empty
// line is still read and fails on its size. The "a%s" row must reach the log unchanged, so row
// text cannot serve as a format string.
TEST_F(SpriteReaderTest, FrameFailures) {
    struct Case {
        const char* input;
        int width;
        int height;
        Lines log;
    };
    const Case cases[] = {
        {"", 2, 1, {"Error at line 3: ''''. Expected size 2, line size is 0 "}},
        {"ab", 2, 2, {"Error reading frame: no more data at line number 4"}},
        {"ab\n", 2, 2, {"Error at line 4: ''''. Expected size 2, line size is 0 "}},
        {"abc\nend\n", 2, 1, {"Error at line 3: ''abc''. Expected size 2, line size is 3 "}},
        {"a%s\nend\n", 2, 1, {"Error at line 3: ''a%s''. Expected size 2, line size is 3 "}},
        {"ab\nEND\n", 2, 1, {"Error at line 4: ''END''. Expected ''end''"}},
        {"ab\nend \n", 2, 1, {"Error at line 4: ''end ''. Expected ''end''"}},
        {"ab\n", 2, 1, {"Error at line 4: ''''. Expected ''end''"}},
        // A carriage return that does not end a line is part of it.
        {"a\rb\nend\n", 2, 1, {"Error at line 3: ''a\rb''. Expected size 2, line size is 3 "}},
    };
    for (const Case& each : cases) {
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        std::istringstream stream(each.input);
        int line = 3;
        EXPECT_TRUE(qv::readFrame(stream, line, each.width, each.height).isEmpty()) << each.input;
        EXPECT_EQ(messagesSinceLogStart(), each.log) << each.input;
    }
}

// The reader takes a line in pieces of about 4 KB: rows around and past that
// length, with the CR of a CR LF on either side of a piece's end, read whole.
TEST_F(SpriteReaderTest, LongRowsAreReadWhole) {
    // The widths lie just around one and two pieces, and one past three: 12289 is 3 * 4096 + 1.
    for (int width : {4094, 4095, 4096, 4097, 8190, 8191, 12289}) {
        std::string row;
        for (int i = 0; i < width; ++i) {
            // The alphabet does not repeat evenly over 4096 characters (4096 % 26 is 14), so
            // pieces joined in the wrong order would change the letters and not pass unnoticed.
            row.push_back(static_cast<char>('a' + i % 26));
        }
        for (const std::string ending : {"\n", "\r\n"}) {
            // A second long row shows that reading the first stopped exactly at its line end.
            std::istringstream stream(row + ending + row + ending + "end" + ending);
            int line = 0;
            const qv::Frame frame = qv::readFrame(stream, line, width, 2);
            EXPECT_EQ(frame.getString(), row + row) << width << (ending.size() == 2 ? " CR LF" : " LF");
            EXPECT_EQ(line, 3) << width;
        }
    }
    EXPECT_EQ(messagesSinceLogStart(), Lines{});
}

// A CR that does not end the line is part of it, wherever it falls.
TEST_F(SpriteReaderTest, CarriageReturnsInsideLongRowsAreKept) {
    for (std::size_t at : {4093u, 4094u, 4095u, 4096u, 8189u, 8190u}) {
        std::string row(8200, 'q');
        row[at] = '\r';
        // The row is 8200 characters with its own CR inside, followed by a CR LF. Only that last
        // CR is removed, so the size still matches the width.
        std::istringstream stream(row + "\r\nend\n");
        int line = 0;
        EXPECT_EQ(qv::readFrame(stream, line, static_cast<int>(row.size()), 1).getString(), row) << at;
    }
    // At the end of the input a CR is part of the line, even at a piece's end.
    std::istringstream stream("color " + std::string(4088, 'c') + "\r");
    // The tag and its blank are 6 characters, so 6 + 4088 = 4094 characters come before the final
    // CR.
    int line = 0;
    EXPECT_EQ(qv::readTagString(stream, line, qv::COLOR_TAG), std::string(4088, 'c') + "\r");
    EXPECT_EQ(messagesSinceLogStart(), Lines{});
}

// A wrong row is measured to its end but shown by its first characters only:
// as many as the widest sprite has, or the width when that is wider.
TEST_F(SpriteReaderTest, LongWrongRowsAreShownCut) {
    struct Case {
        int width;
        std::string row;
        std::string shown;
        // The full length of the row without its line ending, which can be larger than the length
        // of the text shown.
        int size;
    };
    // 4096 + 4 gives the 4100 characters that the messages must report.
    const std::string longRow = std::string(4096, 'x') + "tail";
    const Case cases[] = {
        {3, longRow, std::string(4096, 'x'), 4100},
        {3, longRow + "\r", std::string(4096, 'x'), 4100},
        {4099, longRow, longRow.substr(0, 4099), 4100},
        {5000, std::string(5001, 'y'), std::string(5000, 'y'), 5001},
        {4095, std::string(4095, 'z') + "\r\r", std::string(4095, 'z') + "\r", 4096},
    };
    for (const Case& each : cases) {
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        // The newline added here turns a final "\r" in a row into part of a CR LF. So longRow +
        // "\r" still measures 4100, and 4095 z's with two CRs measure 4096, since only the last CR
        // goes.
        std::istringstream stream(each.row + "\nend\n");
        int line = 2;
        EXPECT_TRUE(qv::readFrame(stream, line, each.width, 1).isEmpty());
        EXPECT_EQ(messagesSinceLogStart(), Lines{"Error at line 2: ''" + each.shown + "''. Expected size " +
                                          std::to_string(each.width) + ", line size is " + std::to_string(each.size) +
                                          " "})
            << each.width;
    }
    ASSERT_EQ(qv::LogManager::instance().start(), 0);
    // The row "ab" is good and the fault is in the end line, which is cut to 4096 characters in
    // the same way. Its message gives no size.
    std::istringstream stream("ab\n" + std::string(9000, 'e') + "\n");
    int line = 0;
    EXPECT_TRUE(qv::readFrame(stream, line, 2, 1).isEmpty());
    EXPECT_EQ(messagesSinceLogStart(), Lines{"Error at line 1: ''" + std::string(4096, 'e') + "''. Expected ''end''"});
}

// Header lines may be of any length: the value is read to the line's end,
// and the next line is the next header line.
TEST_F(SpriteReaderTest, LongHeaderLines) {
    struct Case {
        std::string value;
        int number;
    };
    // Length alone must not upset the number: ten thousand zeros before a 7 still give 7, and ten
    // thousand nines stop at INT_MAX. In the fifth case the conversion ends at the first blank
    // after the 5, so the distant 6 is ignored.
    const Case cases[] = {
        {std::string(10000, ' ') + "42", 42},
        {std::string(10000, '0') + "7", 7},
        {"-" + std::string(10000, '0') + "7x", -7},
        {std::string(10000, '9'), INT_MAX},
        {"5" + std::string(10000, ' ') + "6", 5},
        {std::string(10000, 'z'), 0},
    };
    for (const Case& each : cases) {
        std::istringstream stream("frames " + each.value + "\r\nwidth 3\n");
        int line = 0;
        EXPECT_EQ(qv::readTagInt(stream, line, qv::FRAMES_TAG), each.number) << each.value.substr(0, 20);
        // Finding the width tag here proves that the long line before it was used up completely,
        // with no remainder left to be taken for a header line.
        EXPECT_EQ(qv::readTagInt(stream, line, qv::WIDTH_TAG), 3);
        EXPECT_EQ(line, 2);
    }
    // A string value keeps as many characters as the widest sprite has.
    std::istringstream stream("color " + std::string(10000, 'r') + "\nwidth 3\nframe" + std::string(9000, 'x') +
                              "\nheight 1\n");
    int line = 0;
    // The characters beyond the limit are dropped from the value but still read from the stream,
    // or the width line would not be found next.
    EXPECT_EQ(qv::readTagString(stream, line, qv::COLOR_TAG), std::string(qv::MAX_SPRITE_WIDTH, 'r'));
    EXPECT_EQ(qv::readTagInt(stream, line, qv::WIDTH_TAG), 3);
    // The line begins like the tag but has an x where the s should be. It fails as one line,
    // however long, and the height line follows. Color and width were counted before it, hence
    // number 2 in the message, and height brings the counter to 3.
    EXPECT_EQ(qv::readTagInt(stream, line, qv::FRAMES_TAG), -1);
    EXPECT_EQ(qv::readTagInt(stream, line, qv::HEIGHT_TAG), 1);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(messagesSinceLogStart(), Lines{"Did not find tag frames at line number 2"});
}

TEST_F(SpriteReaderTest, AFrameOfHeightZeroIsOnlyItsEndLine) {
    std::istringstream stream("end\n");
    int line = 0;
    // With no rows to read, the first line must already be the end line. The frame keeps its width
    // of 3, which sets it apart from the empty frame that means failure.
    const qv::Frame frame = qv::readFrame(stream, line, 3, 0);
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_EQ(frame.getWidth(), 3);
    EXPECT_EQ(frame.getString(), "");
    EXPECT_EQ(line, 1);
}

}  // namespace
