/*
 * Checks recorded game input from three sides: its text form and what a reader accepts of it, the
 * recording of a running game, and the replay. The first tests use InputRecording alone, through
 * string streams. The later ones run frames: a recording source over the scripted input writes a
 * file, the engine is restarted, and a replay source feeds the loaded file back, so that what
 * objects heard, stepped or drew can be compared. finish() needs the frame count of the recorded
 * run, so it comes before the restart. Engine and random numbers are singletons, shared by both
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/InputStack.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/InputRecording.h>
#include <quorvane/LogManager.h>
#include <quorvane/RecordingInputSource.h>
#include <quorvane/Random.h>
#include <quorvane/ReplayInputSource.h>
#include <quorvane/testing/FrameDriver.h>
#include "support/FileSizeLimit.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"
#include "support/ScriptedInput.h"

namespace {

using Action = qv::RecordedInput::Action;
using qv::KeyCode;

// Leaves the position unset, which stands for a key in its US place. A line such as "2 Z pressed"
// equals at(2, Z, Pressed), while "2 Z@W pressed" does not.
qv::RecordedInput at(int frame, KeyCode key, Action action) {
    qv::RecordedInput input;
    input.frame = frame;
    input.key = key;
    input.action = action;
    return input;
}

// Inputs of the same frame keep the order they were added in. Window actions carry UndefinedKey
// but are written with the word "window", so a pressed key without a code, written as
// "UndefinedKey", stays distinct from them. The last input is in frame 9, so 10 is the smallest
// frame count that still holds it.
TEST(InputRecording, WritesAndReadsBackEveryKindOfInput) {
    qv::InputRecording recording;
    recording.add(at(0, KeyCode::Return, Action::Pressed));
    recording.add(at(0, KeyCode::Return, Action::Held));
    recording.add(at(3, KeyCode::Return, Action::Released));
    recording.add(at(3, KeyCode::Return, Action::NotHeld));
    recording.add(at(3, KeyCode::UndefinedKey, Action::Pressed));
    recording.add(at(7, KeyCode::Num0, Action::Held));
    recording.add(at(8, KeyCode::UndefinedKey, Action::FocusLost));
    recording.add(at(8, KeyCode::UndefinedKey, Action::FocusGained));
    recording.add(at(9, KeyCode::UndefinedKey, Action::Closed));
    recording.setFrameCount(10);
    std::stringstream text;
    recording.write(text);
    EXPECT_EQ(text.str(),
              "qv-recording 1\n0 Return pressed\n0 Return held\n3 Return released\n3 Return not-held\n"
              "3 UndefinedKey pressed\n7 Num0 held\n8 window focus-lost\n8 window focus-gained\n9 window closed\n"
              "end 10\n");

    // str() copied the text without moving the read position, so the same stream can now be read
    // from its first line.
    qv::InputRecording back;
    std::string error;
    ASSERT_TRUE(back.read(text, error)) << error;
    EXPECT_EQ(back.inputs(), recording.inputs());
    EXPECT_EQ(back.frameCount(), 10);
}

// The seed it began with and those the game chose later come back; each
// frame's seeds are written after its inputs.
TEST(InputRecording, SeedsAreWrittenAndReadBackAndOldRecordingsHaveNone) {
    qv::InputRecording recording;
    recording.setStartSeed(24301);
    recording.add(at(2, KeyCode::Return, Action::Pressed));
    recording.addSeed(qv::RecordedSeed{2, 1767225600});
    // This is 2^64 - 1, the largest seed there is: a reader going through a signed or a
    // floating-point number would lose it.
    recording.addSeed(qv::RecordedSeed{5, 18446744073709551615ULL});
    // Added after the seeds on purpose. Inputs and seeds are kept in two lists, and write() merges
    // them by frame: input 2, seed 2, seed 5, input 6.
    recording.add(at(6, KeyCode::Return, Action::Released));
    recording.setFrameCount(8);
    std::stringstream text;
    recording.write(text);
    EXPECT_EQ(text.str(),
              "qv-recording 1\nseed 24301\n2 Return pressed\n2 seed 1767225600\n5 seed 18446744073709551615\n"
              "6 Return released\nend 8\n");
    qv::InputRecording back;
    std::string error;
    ASSERT_TRUE(back.read(text, error)) << error;
    EXPECT_EQ(back.startSeed(), std::optional<std::uint64_t>(24301));
    EXPECT_EQ(back.seeds(), recording.seeds());
    EXPECT_EQ(back.inputs(), recording.inputs());

    // Cut short, a recording lasts to the frame after its last input: a
    // seed line after it makes it no longer.
    std::istringstream cut("qv-recording 1\nseed 1\n3 W pressed\n9 seed 5\n");
    // The last input is in frame 3, so the count is 3 + 1 = 4. The seed of frame 9 does not raise
    // it but is still kept in the list.
    ASSERT_TRUE(back.read(cut, error)) << error;
    EXPECT_TRUE(back.cutShort());
    EXPECT_EQ(back.frameCount(), 4);
    EXPECT_EQ(back.seeds(), (std::vector<qv::RecordedSeed>{{9, 5}}));

    std::istringstream old("qv-recording 1\n3 W pressed\nend 5\n");
    // The same object is read into again. Its start seed of 1 and its seed of frame 9 come from
    // the text before, so read() has to clear them and not just add to them.
    ASSERT_TRUE(back.read(old, error)) << error;
    EXPECT_FALSE(back.startSeed().has_value());
    EXPECT_TRUE(back.seeds().empty());
    EXPECT_EQ(back.inputs().size(), 1u);
}

// A key that sat elsewhere than a US keyboard has it carries its place; one
// where a US keyboard has it (every recording made before places) does not.
TEST(InputRecording, KeysSittingElsewhereThanOnAUsKeyboardCarryTheirPlace) {
    // Left of the @ is the key's meaning, right of it the place where it sat: "Z@W" is a Z at the
    // place of a US W. A place can be UndefinedKey too, which differs from having no place
    // written.
    std::istringstream text("qv-recording 1\n2 Z@W pressed\n2 Z@W held\n4 Q@A released\n5 M@UndefinedKey pressed\n"
                            "6 W@W pressed\n7 D pressed\nend 8\n");
    qv::InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.read(text, error)) << error;
    // What place() gives for each line in turn. The last one, a plain D, has no position of its
    // own, and place() falls back on the key itself.
    const std::vector<KeyCode> places = {KeyCode::W, KeyCode::W, KeyCode::A, KeyCode::UndefinedKey, KeyCode::W,
                                         KeyCode::D};
    ASSERT_EQ(recording.inputs().size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(recording.inputs()[i].place(), places[i]) << i;
    }
    // A place equal to the key is dropped while reading, so that two recordings of the same input
    // compare equal whichever way they were written. That is also why line "6 W@W pressed" is
    // written back below as "6 W pressed".
    EXPECT_FALSE(recording.inputs()[4].position.has_value()) << "W@W is a plain W";
    EXPECT_FALSE(recording.inputs()[0] == at(2, KeyCode::Z, Action::Pressed)) << "Z at W is not the Z of a US keyboard";
    std::stringstream again;
    recording.write(again);
    EXPECT_EQ(again.str(), "qv-recording 1\n2 Z@W pressed\n2 Z@W held\n4 Q@A released\n5 M@UndefinedKey pressed\n"
                           "6 W pressed\n7 D pressed\nend 8\n");

    // An unknown name and an empty one after the @ are both refused, the empty one not being taken
    // for "no place".
    for (const char* bad : {"qv-recording 1\n2 Z@Foo pressed\nend 3\n", "qv-recording 1\n2 Z@ pressed\nend 3\n"}) {
        std::istringstream refused(bad);
        EXPECT_FALSE(recording.read(refused, error)) << bad;
        // rfind with position 0 can match at the start alone, so this compares the beginning of
        // the message and leaves its tail open.
        EXPECT_EQ(error.rfind("line 2: unknown place", 0), 0u) << error;
    }
}

TEST(InputRecording, EveryKeyNameReadsBackAsItsCode) {
    // Starts at -1, since a code below zero has a name as well and must survive a round trip. A
    // new key code without a name, or with a name used twice, fails here.
    for (int code = -1; code < qv::KEY_CODE_COUNT; ++code) {
        const char* name = qv::keyName(static_cast<KeyCode>(code));
        ASSERT_NE(name, nullptr) << code;
        // Set to some key beforehand, so that a lookup returning true without storing its result
        // shows up for the other codes.
        KeyCode back = KeyCode::Space;
        ASSERT_TRUE(qv::keyFromName(name, back)) << name;
        EXPECT_EQ(static_cast<int>(back), code) << name;
    }
    // KEY_CODE_COUNT is one past the last code: keyName answers null there, so callers with an
    // unchecked code must test for it.
    EXPECT_EQ(qv::keyName(static_cast<KeyCode>(qv::KEY_CODE_COUNT)), nullptr);
    KeyCode unused;
    EXPECT_FALSE(qv::keyFromName("return", unused)) << "names are case-sensitive";
}

TEST(InputRecording, AcceptsCommentsBlankLinesAndWindowsLineEnds) {
    // The comment and the blank line stand before the header, so the header is the first line with
    // content and not the first of the file. Line ends are mixed within one text: a carriage
    // return has to go before the words are split, or "held" would arrive with one attached and be
    // an unknown action.
    std::istringstream text("# a bug report\n\nqv-recording 1\r\n  # frame 5\n5 W held\r\n\n9 W not-held\nend 12\n");
    qv::InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.read(text, error)) << error;
    EXPECT_EQ(recording.inputs(),
              (std::vector<qv::RecordedInput>{at(5, KeyCode::W, Action::Held), at(9, KeyCode::W, Action::NotHeld)}));
    EXPECT_EQ(recording.frameCount(), 12);
}

// A recording that cannot be trusted is refused whole, naming the line.
TEST(InputRecording, RefusesMalformedAndCutShortRecordingsWithTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1: empty: not a recording"},
        {"# only a comment\n", "line 2: empty: not a recording"},
        {"qv-recording 2\nend 1\n", "line 1: not a recording"},
        {"ghost\n", "line 1: not a recording"},
        {"qv-recording 1\n4 W\nend 5\n", "line 2: \"4 W\" is not \"<frame> <key> <action>\""},
        {"qv-recording 1\n4 W held now\nend 5\n", "line 2: \"4 W held now\" is not"},
        {"qv-recording 1\n-4 W held\nend 5\n", "line 2: \"-4\" is not a frame number"},
        {"qv-recording 1\nx W held\nend 5\n", "line 2: \"x\" is not a frame number"},
        {"qv-recording 1\n99999999999 W held\nend 5\n", "line 2: \"99999999999\" is not a frame number"},
        {"qv-recording 1\n9 W held\n8 W not-held\nend 10\n", "line 3: frame 8 comes after frame 9"},
        {"qv-recording 1\n3 Foo pressed\nend 5\n", "line 2: unknown key \"Foo\""},
        {"qv-recording 1\n3 W tapped\nend 5\n", "line 2: unknown action \"tapped\""},
        {"qv-recording 1\n3 W closed\nend 5\n", "line 2: unknown action \"closed\""},
        {"qv-recording 1\n3 window opened\nend 5\n", "line 2: the window can only be \"closed\""},
        {"qv-recording 1\n3 window focus\nend 5\n", "line 2: the window can only be \"closed\", \"focus-lost\""},
        {"qv-recording 1\n3 W held\n4 W held\nend 5\n", "line 3: W is held already"},
        {"qv-recording 1\n3 W not-held\nend 5\n", "line 2: W was not held"},
        {"qv-recording 1\n3 W pressed\nend\n", "line 3: the end line should be \"end <frames>\""},
        {"qv-recording 1\n3 W pressed\nend 3\n", "line 3: the recording ends at frame 3, before its last input"},
        {"qv-recording 1\nend 3\n4 W pressed\n", "line 3: \"4 W pressed\" after the end line"},
        {"qv-recording 1\nend 3\nend 3\n", "line 3: \"end 3\" after the end line"},
        // A whole line that is wrong is no cut, last or not.
        {"qv-recording 1\n4 W held\n5 W tapped\n", "line 3: unknown action \"tapped\""},
        // Longer than a day of frames: no game is, and a replay would never end.
        {"qv-recording 1\nend 2147483647\n", "line 2: frame 2147483647 is past the longest recording (2618181"},
        {"qv-recording 1\nend 2618182\n", "line 2: frame 2618182 is past the longest recording"},
        {"qv-recording 1\n2618181 W pressed\nend 2618181\n", "line 2: frame 2618181 is past the longest"},
        // Seeds: whole numbers below 2^64, the first before any input, once.
        {"qv-recording 1\nseed\nend 1\n", "line 2: the seed line should be \"seed <number>\""},
        {"qv-recording 1\nseed -3\nend 1\n", "line 2: the seed line should be"},
        {"qv-recording 1\nseed 18446744073709551616\nend 1\n", "line 2: the seed line should be"},
        {"qv-recording 1\nseed 1\nseed 2\nend 1\n", "line 3: the seed line comes once, before any input"},
        {"qv-recording 1\n3 W pressed\nseed 2\nend 5\n", "line 3: the seed line comes once, before any input"},
        {"qv-recording 1\n3 seed x\nend 5\n", "line 2: \"x\" is not a seed"},
        {"qv-recording 1\n3 seed 99999999999999999999\nend 5\n", "line 2: \"99999999999999999999\" is not a seed"},
        {"qv-recording 1\n4 W pressed\n3 seed 7\nend 5\n", "line 3: frame 3 comes after frame 4"},
        {"qv-recording 1\n3 seed 7\n2 W pressed\nend 5\n", "line 3: frame 2 comes after frame 3"},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.text);
        qv::InputRecording recording;
        // Something is in the recording before the read, so the checks below show that a refused
        // read empties it and does not merely leave it alone.
        recording.add(at(1, KeyCode::A, Action::Pressed));
        std::string error;
        EXPECT_FALSE(recording.read(text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for \"" << c.text << "\" got \"" << error << "\"";
        EXPECT_TRUE(recording.inputs().empty()) << c.text;
        EXPECT_EQ(recording.frameCount(), 0) << c.text;
    }
}

// A day has 86,400 seconds, which over 2618181 frames comes to about 33 ms a frame. Frames count
// from 0, so the last one that can hold an input is 2618180; an input in frame 2618181 is refused
// by the table above.
TEST(InputRecording, TheLongestRecordingIsADayOfFrames) {
    EXPECT_EQ(qv::InputRecording::MAX_FRAMES, 2618181);
    std::istringstream text("qv-recording 1\n2618180 W pressed\nend 2618181\n");
    qv::InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.read(text, error)) << error;
    EXPECT_EQ(recording.frameCount(), 2618181);
}

// Killed, or the disk full: what is there plays, to the frame after the last
// input; a last line cut in the middle is left out.
TEST(InputRecording, ARecordingWithoutItsEndLineIsReadAsFarAsItGoes) {
    // Without an end line, the frame count is the last kept input's frame plus one: "5 W not-held"
    // gives 6, and losing that line gives 5. Only a last line with no line end can be taken for
    // cut. If it happens to be complete, as "9 Q pressed" is, it is kept and gives 10.
    const struct {
        const char* text;
        std::vector<qv::RecordedInput> inputs;
        int frames;
    } cases[] = {
        {"qv-recording 1\n", {}, 0},
        {"qv-recording 1\n4 W held\n5 W not-held\n",
         {at(4, KeyCode::W, Action::Held), at(5, KeyCode::W, Action::NotHeld)}, 6},
        {"qv-recording 1\n4 W held\n5 W not-", {at(4, KeyCode::W, Action::Held)}, 5},
        {"qv-recording 1\n4 W held\n5 W", {at(4, KeyCode::W, Action::Held)}, 5},
        {"qv-recording 1\n4 W held\n12", {at(4, KeyCode::W, Action::Held)}, 5},
        {"qv-recording 1\n4 W held\nen", {at(4, KeyCode::W, Action::Held)}, 5},
        {"qv-recording 1\n4 W held\n9 Q pressed", {at(4, KeyCode::W, Action::Held), at(9, KeyCode::Q, Action::Pressed)},
         10},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.text);
        qv::InputRecording recording;
        std::string error;
        ASSERT_TRUE(recording.read(text, error)) << c.text << ": " << error;
        // Reading succeeds for a cut recording, so a caller who cares has to ask cutShort().
        EXPECT_TRUE(recording.cutShort()) << c.text;
        EXPECT_EQ(recording.inputs(), c.inputs) << c.text;
        EXPECT_EQ(recording.frameCount(), c.frames) << c.text;
    }
    // With an end line its number counts, not the last input: 9 frames here, where the same text
    // without it would give 5.
    std::istringstream whole("qv-recording 1\n4 W held\nend 9\n");
    qv::InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.read(whole, error)) << error;
    EXPECT_FALSE(recording.cutShort());
}

// A message quotes at most a few dozen characters of the file, and nothing
// of it reaches a terminal as a control character.
TEST(InputRecording, WhatAMessageQuotesIsShortAndHarmless) {
    // 1024 * 1024 is 1048576 bytes, the number the message reports. The line is judged by its
    // length before it is split into words, so the complaint is not about the frame number.
    const std::string longLine(1024 * 1024, 'x');
    // Bytes outside printable ASCII come out as \x and two hex digits, so an escape byte becomes
    // the four characters \x1b. The quote and the backslash are written that way too (\x22, \x5c):
    // otherwise quoted text could seem to end early, or look like an escape it did not contain.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"a huge line", "qv-recording 1\n" + longLine + "\nend 3\n",
         "line 2: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... is longer than any line of a recording (1048576 "
         "bytes)"},
        {"a long key", "qv-recording 1\n3 " + std::string(100, 'x') + " pressed\nend 5\n",
         "line 2: unknown key \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."},
        {"a title and a clear screen", "qv-recording 1\n3 \x1b]0;pwned\x07\x1b[2J pressed\nend 5\n",
         "line 2: unknown key \"\\x1b]0;pwned\\x07\\x1b[2J\""},
        {"an 8-bit escape and quotes", "qv-recording 1\n3 W \x9b\"\\1m\nend 5\n",
         "line 2: unknown action \"\\x9b\\x22\\x5c1m\" (pressed, released, held or not-held)"},
        {"a frame", "qv-recording 1\n\x1b[2J W pressed\nend 5\n", "line 2: \"\\x1b[2J\" is not a frame number"},
        {"the window", "qv-recording 1\n3 window \x1b[2J\nend 5\n",
         "line 2: the window can only be \"closed\", \"focus-lost\" or \"focus-gained\", not \"\\x1b[2J\""},
        {"after the end", "qv-recording 1\nend 3\n\x07\x07\x07\n", "line 3: \"\\x07\\x07\\x07\" after the end line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream text(c.text);
        qv::InputRecording recording;
        std::string error;
        EXPECT_FALSE(recording.read(text, error));
        // Compared whole, unlike the tables above, since nothing may follow the quoted text
        // unnoticed.
        EXPECT_EQ(error, c.error);
    }
}

// A recording refused after its end line had been read is as empty as any.
TEST(InputRecording, AFailedReadLeavesNothingOfTheFile) {
    // The first three lines are good and set a frame count of 40; the fault is found on the
    // fourth.
    std::istringstream text("qv-recording 1\n3 W pressed\nend 40\nmore\n");
    qv::InputRecording recording;
    recording.add(at(1, KeyCode::A, Action::Pressed));
    // With 7 set before and 40 read from the file, a count of 0 afterwards can come from neither:
    // read() cleared it when it failed.
    recording.setFrameCount(7);
    std::string error;
    EXPECT_FALSE(recording.read(text, error));
    EXPECT_EQ(recording.frameCount(), 0);
    EXPECT_TRUE(recording.inputs().empty());
    EXPECT_FALSE(recording.cutShort());
}

TEST(InputRecording, LoadNamesTheFileAndRefusesWhatIsNoRecording) {
    namespace fs = std::filesystem;
    // A folder can be opened for reading on POSIX systems, so load() has to look at the kind of
    // file and cannot rely on the opening to fail.
    fs::create_directory("a-folder");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load() opens it.
    std::ofstream("cut.rec") << "qv-recording 1\n2 Q pressed\n";
    std::ofstream("good.rec") << "qv-recording 1\n2 Q pressed\nend 3\n";
    const struct {
        const char* path;
        const char* error;  // empty: loads
    } cases[] = {
        {"good.rec", ""},
        {"cut.rec", ""},
        {"missing.rec", "missing.rec: cannot open: No such file or directory"},
        {"a-folder", "a-folder: not a recording (not a regular file)"},
        {"/dev/null", "/dev/null: not a recording (not a regular file)"},
    };
    for (const auto& c : cases) {
        qv::InputRecording recording;
        std::string error;
        // An empty expected error means load() must return true. error is new in each round, so
        // the check below also shows that a successful load leaves it empty.
        EXPECT_EQ(recording.load(c.path, error), std::string(c.error).empty()) << c.path << ": " << error;
        EXPECT_EQ(error, c.error);
    }
}

// What the active objects were told, frame by frame.
class RecordAndReplay : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        listen();
    }

    // Called again after each restart of the engine, as the comparison needs a fresh listener and
    // an empty list. The callback holds this and writes to heard, so the fixture has to outlive
    // the object.
    void listen() {
        heard.clear();
        auto* object = new qvtest::RecordingObject();
        object->onEvent = [this](const qv::Event& event) {
            if (event.getType() == qv::KEYBOARD_EVENT) {
                const auto& key = static_cast<const qv::EventKeyboard&>(event);
                // An entry is the frame, the key's name and the action's number. With the frame in
                // it, comparing two lists checks when a key arrived and not just that it did.
                heard.push_back(std::to_string(qv::GameManager::instance().getFrameCount()) + " " +
                                qv::keyName(key.getKey()) + " " +
                                std::to_string(static_cast<int>(key.getKeyboardAction())));
            }
        };
    }

    // Presses, holds and releases over a dozen frames, as a player does.
    void play() {
        // A frame without input first, so that Return goes down in frame 1 and not in frame 0. The
        // whole script takes 1 + 2 + 3 + 1 + 2 + 2 = 11 frames.
        frame();
        press(KeyCode::Return);
        frame();
        frame();
        release(KeyCode::Return);
        press(KeyCode::D);
        input.queueKey(sf::Event::KeyPressed, sf::Keyboard::F13);  // a key the engine has no code for
        frame(3);
        tap(KeyCode::Space);
        frame();
        input.setHeld(sf::Keyboard::W, true);  // held without an event: focus came back
        frame(2);
        release(KeyCode::D);
        input.setHeld(sf::Keyboard::W, false);
        frame(2);
    }

    // Starting again sets the frame count back to 0, which makes the frames of the two runs
    // comparable. The new ScriptedInput drops keys still held and events still queued. listen()
    // clears heard, so a test copies it before calling this. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void restartEngine() {
        qv::GameManager& game = qv::GameManager::instance();
        game.stop();
        ASSERT_EQ(game.start(), 0);
        input = qvtest::ScriptedInput();
        listen();
    }

    std::vector<std::string> heard;
};

TEST_F(RecordAndReplay, AReplayTellsTheObjectsWhatTheRecordedGameToldThem) {
    // Wraps the scripted input: the game reads its input through the recorder, which notes what
    // passes. Both sources refer to input by the same object, which restartEngine() assigns to and
    // does not replace.
    qv::RecordingInputSource recorder(input);
    std::string error;
    ASSERT_TRUE(recorder.open("game.rec", error)) << error;
    source = &recorder;
    play();
    // Frames are counted from 0, so the count after the run is also the number for the end line:
    // 11 for frames 0 to 10.
    const int frames = qv::GameManager::instance().getFrameCount();
    ASSERT_TRUE(recorder.finish(frames, error)) << error;
    const std::vector<std::string> recorded = heard;
    // Two empty lists would be equal as well, so the comparison below needs proof that something
    // was heard.
    ASSERT_GE(recorded.size(), 10u);

    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("game.rec", error)) << error;
    EXPECT_EQ(recording.frameCount(), frames);
    restartEngine();
    qv::ReplayInputSource replay(input, recording);
    source = &replay;
    // The live keyboard does not count during a replay.
    input.setHeld(sf::Keyboard::A, true);
    // Q and the held A would show up in heard if the replay let the live keyboard through.
    input.queueKey(sf::Event::KeyPressed, sf::Keyboard::Q);
    // Runs exactly the recorded frames. The replay is not finished after the last of them: it
    // finds that out in the frame after, when it has nothing left to give.
    frame(frames);
    EXPECT_EQ(heard, recorded);
    EXPECT_FALSE(replay.finished());
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());

    // Past its last frame the replay closes the game, as a closed window would.
    frame();
    EXPECT_TRUE(replay.finished());
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
    EXPECT_EQ(heard, recorded);
}

// A game that seeds the engine's random numbers from the clock when ENTER
// starts it, and draws one each step: its replay draws the same numbers,
// though the clock says otherwise by then.
class ClockSeededGame : public qv::Object {
public:
    // Keeps a reference, so the vector must outlive the object; the tests declare the vector first
    // for that reason.
    explicit ClockSeededGame(std::vector<int>& drawn) : drawn(drawn) { setSolidMode(qv::SolidMode::Passable); }
    int handleEvent(const qv::Event& event) override {
        if (event.getType() == qv::KEYBOARD_EVENT) {
            const auto& key = static_cast<const qv::EventKeyboard&>(event);
            if (key.getKey() == KeyCode::Return && key.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
                // The clock's count differs from run to run, so equal numbers in the replay can
                // only come from the seeds in the recording.
                qv::Random::instance().seed(static_cast<std::uint64_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count()));
            }
        } else if (event.getType() == qv::STEP_EVENT) {
            // One draw per step makes the length of the list the number of steps, and its index
            // the step that drew.
            drawn.push_back(qv::Random::instance().between(0, 1000000));
        }
        return 1;
    }

private:
    std::vector<int>& drawn;
};

TEST(RecordAndReplaySeeds, AGameSeededFromTheClockReplaysTheSameNumbers) {
    qv::testing::FrameDriver driver;
    // A game seeded before the engine starts (main) as well as later.
    qv::Random::instance().seed(777);
    ASSERT_EQ(driver.start(), 0);
    qv::GameManager& game = qv::GameManager::instance();
    std::string error;
    // Uses the recorder inside the engine's own input manager here, not one placed over a scripted
    // source. It is opened after start(), yet still finds the 777 seeded before.
    ASSERT_TRUE(game.input().recorder().open("seeded.rec", error)) << error;
    std::vector<int> recorded;
    new ClockSeededGame(recorded);
    // Frames 0 to 2 run without a key, so the first tap falls in frame 3. Four more frames, 3 to
    // 6, put the second one in frame 7. These are the frames checked in seeds() below, and 3 + 4 +
    // 4 makes 11 in all.
    driver.run(3);
    driver.input().tap(KeyCode::Return);
    driver.run(4);
    driver.input().tap(KeyCode::Return);  // and again: a new game, a new seed
    driver.run(4);
    // Finished before stop(), while the game still has the frame count of this run.
    ASSERT_TRUE(game.input().recorder().finish(game.getFrameCount(), error)) << error;
    driver.stop();

    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("seeded.rec", error)) << error;
    EXPECT_EQ(recording.startSeed(), std::optional<std::uint64_t>(777));
    ASSERT_EQ(recording.seeds().size(), 2u);
    EXPECT_EQ(recording.seeds()[0].frame, 3);
    EXPECT_EQ(recording.seeds()[1].frame, 7);

    // Any seed but 777 will do: the replay must put the recorded start seed back, or the very
    // first draws would differ.
    qv::Random::instance().seed(1);  // whatever the program seeds before a replay
    ASSERT_EQ(driver.start(), 0);
    game.input().replay(recording);
    std::vector<int> replayed;
    // Created after the restart and given a list of its own, so the two runs can be compared draw
    // by draw.
    new ClockSeededGame(replayed);
    driver.run(recording.frameCount());
    EXPECT_EQ(replayed, recorded);
    driver.stop();

    // Without its seed lines (a recording made before they were written),
    // the replay draws from whatever seed the engine has, as it always did.
    qv::InputRecording old;
    // Copying the inputs and the frame count alone leaves out the start seed and both later seeds,
    // which gives what a text without seed lines would.
    for (const qv::RecordedInput& input : recording.inputs()) old.add(input);
    old.setFrameCount(recording.frameCount());
    // Set by hand this time, as the recording no longer brings it. It makes the draws of frames 0
    // to 2 match, the three compared below.
    qv::Random::instance().seed(777);
    ASSERT_EQ(driver.start(), 0);
    game.input().replay(old);
    std::vector<int> unseeded;
    new ClockSeededGame(unseeded);
    driver.run(old.frameCount());
    ASSERT_EQ(unseeded.size(), recorded.size());
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.begin() + 3, unseeded.begin()));  // the seed before ENTER
    EXPECT_NE(unseeded, recorded);  // after it, the clock's seed of this run
    driver.stop();
    // The random numbers are shared by the whole process, so a seed left behind here would reach
    // the tests that run after this one.
    qv::Random::instance().seed(qv::Random::DEFAULT_SEED);
}

TEST_F(RecordAndReplay, TheWindowsCloseIsRecordedAndStillCountsDuringAReplay) {
    qv::RecordingInputSource recorder(input);
    std::string error;
    ASSERT_TRUE(recorder.open("closed.rec", error)) << error;
    source = &recorder;
    // Frames 0 and 1 pass first, so the close is recorded in frame 2. The game is over in that
    // same frame, and its frame is counted before finish() writes the end line.
    frame(2);
    input.queueClosed();
    frame();
    ASSERT_TRUE(qv::GameManager::instance().getGameOver());
    ASSERT_TRUE(recorder.finish(qv::GameManager::instance().getFrameCount(), error)) << error;
    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("closed.rec", error)) << error;
    EXPECT_EQ(recording.inputs(), std::vector<qv::RecordedInput>{at(2, KeyCode::UndefinedKey, Action::Closed)});

    // The recorded close ends the replay in the same frame.
    restartEngine();
    qv::ReplayInputSource replay(input, recording);
    source = &replay;
    // Frames 0 and 1 again, with the game still running. The next frame is the recorded 2, and it
    // ends the game through the recorded close and not by the replay running out.
    frame(2);
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    frame();
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());

    // And the player closing the window ends a replay at once.
    restartEngine();
    qv::ReplayInputSource closedEarly(input, recording);
    source = &closedEarly;
    // Queued before frame 0, two frames ahead of the recorded close, so only the live window can
    // have ended this game.
    input.queueClosed();
    frame();
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
}

TEST_F(RecordAndReplay, FocusChangesAndPausedFramesReplayAsRecorded) {
    // A game that pauses on a focus loss and goes on with P: the recording
    // counts the paused frames, and the replay pauses in the same frames.
    const auto pauseOnLoss = [] {
        auto* pauser = new qvtest::RecordingObject();
        // Needed for the way back: the P that ends the pause arrives while the game is paused.
        pauser->setRunsWhilePaused(true);
        pauser->onEvent = [](const qv::Event& event) {
            qv::GameManager& game = qv::GameManager::instance();
            if (event.getType() == qv::FOCUS_EVENT && !static_cast<const qv::EventFocus&>(event).isGained()) {
                game.setPaused(true);
            } else if (event.getType() == qv::KEYBOARD_EVENT) {
                const auto& key = static_cast<const qv::EventKeyboard&>(event);
                if (key.getKey() == KeyCode::P && key.getKeyboardAction() == qv::KeyboardAction::KeyPressed) {
                    game.setPaused(false);
                }
            }
        };
    };
    std::vector<int> stepsSeen;
    const auto countSteps = [&stepsSeen] {
        // Not set to run while paused, unlike the pauser, so the frames missing from its list are
        // the paused ones.
        auto* counter = new qvtest::RecordingObject();
        counter->onEvent = [&stepsSeen](const qv::Event& event) {
            if (event.getType() == qv::STEP_EVENT) {
                stepsSeen.push_back(qv::GameManager::instance().getFrameCount());
            }
        };
    };
    pauseOnLoss();
    countSteps();
    qv::RecordingInputSource recorder(input);
    std::string error;
    ASSERT_TRUE(recorder.open("focus.rec", error)) << error;
    source = &recorder;
    frame(2);
    // Braces clear the whole event before its type is set. The same event is queued again later,
    // during the replay.
    sf::Event lost{};
    lost.type = sf::Event::LostFocus;
    input.queue(lost);
    frame(5);
    sf::Event gained{};
    gained.type = sf::Event::GainedFocus;
    input.queue(gained);
    frame(3);
    tap(KeyCode::P);
    frame(2);
    ASSERT_TRUE(recorder.finish(qv::GameManager::instance().getFrameCount(), error)) << error;
    const std::vector<int> recordedSteps = stepsSeen;
    // Frames 0 and 1 run, the focus is lost in 2, five frames lead to 7 where it comes back, three
    // more to 10 where P is tapped. Getting the focus back does not end the pause. In frames 2 and
    // 10 the input acts before the step: 2 has no step any more and 10 has one again.
    EXPECT_EQ(recordedSteps, (std::vector<int>{0, 1, 10, 11})) << "frames 2 to 9 paused";
    // Steps stand still during a pause while frames go on: 4 steps in 12 frames. The recording
    // therefore has to count frames.
    EXPECT_EQ(qv::GameManager::instance().getStepCount(), 4);

    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("focus.rec", error)) << error;
    // A tap within one frame leaves a press and a release in frame 10, and no line for the key
    // being held.
    EXPECT_EQ(recording.inputs(), (std::vector<qv::RecordedInput>{
                                      at(2, KeyCode::UndefinedKey, Action::FocusLost),
                                      at(7, KeyCode::UndefinedKey, Action::FocusGained),
                                      at(10, KeyCode::P, Action::Pressed),
                                      at(10, KeyCode::P, Action::Released),
                                  }));

    // Replayed while the live window loses the focus elsewhere: only the
    // recorded changes count.
    restartEngine();
    // The restart began a new run, so both objects are made again; the list is captured by
    // reference and has to be emptied by hand.
    stepsSeen.clear();
    pauseOnLoss();
    countSteps();
    qv::ReplayInputSource replay(input, recording);
    source = &replay;
    input.queue(lost);
    // Twelve is the recording's full length, 0 to 11. If the live focus loss counted, the game
    // would pause in frame 0 and the first two steps would be missing.
    frame(12);
    EXPECT_EQ(stepsSeen, recordedSteps);
    EXPECT_FALSE(qv::GameManager::instance().isPaused());
}

TEST_F(RecordAndReplay, AFileThatCannotBeWrittenIsReported) {
    qv::RecordingInputSource recorder(input);
    std::string error;
    EXPECT_FALSE(recorder.open("no-such-folder/game.rec", error));
    EXPECT_EQ(error, "no-such-folder/game.rec: cannot write: No such file or directory");
    // The device exists on Linux but not on every POSIX system, so this half is skipped where it
    // is absent.
    if (std::filesystem::exists("/dev/full")) {
        qv::RecordingInputSource full(input);
        // The header fits in the buffer; the flush finds the disk full.
        EXPECT_FALSE(full.open("/dev/full", error));
        EXPECT_EQ(error, "/dev/full: cannot write: No space left on device");
    }
}

TEST_F(RecordAndReplay, AWriteThatFailsInTheGameIsToldOnceWithItsReasonAndTheRecordingSaysItIsCut) {
    qv::RecordingInputSource recorder(input);
    std::vector<std::string> told;
    // The listener is set before open() and collects each call, so that the size of told shows how
    // often a failure was reported.
    recorder.setFailureListener([&told](const std::string& failure) { told.push_back(failure); });
    std::string error;
    ASSERT_TRUE(recorder.open("full.rec", error)) << error;
    source = &recorder;
    frame();
    press(KeyCode::Return);
    frame(2);
    // Read while the recorder still has the file open, so this counts what has really reached the
    // disk. The header line alone is 15 bytes; more than 20 shows that the lines of the frames are
    // written as the game goes and not at the end.
    const auto written = static_cast<rlim_t>(std::filesystem::file_size("full.rec"));
    ASSERT_GT(written, 20u);
    {
        // Room for part of the next frame's lines.
        const qvtest::FileSizeLimit limit(written + 6);
        release(KeyCode::Return);
        press(KeyCode::D);
        frame(3);
        release(KeyCode::D);
        tap(KeyCode::Space);
        // More input after the failure, over three further frames: the recorder must not tell the
        // same failure again for each of them.
        frame(3);
        EXPECT_FALSE(recorder.complete());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "full.rec: the recording could not be written from frame 3 on: File too large");
        // finish() fails as well and gives the reason first told, so a caller who set no listener
        // still learns of it.
        EXPECT_FALSE(recorder.finish(qv::GameManager::instance().getFrameCount(), error));
    }
    EXPECT_EQ(error, told[0]);
    EXPECT_EQ(told.size(), 1u) << "told once";
    // The game went on: every key still reached it.
    EXPECT_EQ(qv::GameManager::instance().getFrameCount(), 9);
    EXPECT_GE(heard.size(), 8u);

    // What was written before the failure plays; the cut line is left out.
    qv::InputRecording recording;
    ASSERT_TRUE(recording.load("full.rec", error)) << error;
    EXPECT_TRUE(recording.cutShort());
    EXPECT_EQ(recording.inputs(),
              (std::vector<qv::RecordedInput>{at(1, KeyCode::Return, Action::Pressed), at(1, KeyCode::Return, Action::Held)}));
    // The last whole line is of frame 1, so the replay has 2 frames, although the game ran on.
    // Frame 2 left no line: Return was still down, and a held key is written when it changes.
    EXPECT_EQ(recording.frameCount(), 2);
}

// Neither could be read if the recording and the log wrote over each other.
TEST_F(RecordAndReplay, RecordingToTheLogOrToAFileAnotherGameHoldsIsRefusedAndLeavesItAsItWas) {
    namespace fs = std::filesystem;
    const std::string log = qv::LogManager::instance().getOpenedFileName();
    // The table below spells the name out, so it holds only if the log really is open under that
    // name.
    ASSERT_EQ(log, qv::LOG_FILE_NAME);
    fs::create_directory("sub");
    fs::create_symlink(fs::absolute(log), "link.rec");
    // A hard link has a path of its own and nothing that points to the log, so comparing resolved
    // paths does not find it; the files themselves have to be compared.
    fs::create_hard_link(log, "hard.rec");
    // Its target does not exist, so there is no file to compare here and the names the paths lead
    // to must decide.
    fs::create_symlink("not-yet.log", "dangling.rec");
    const std::string logBefore = logText();
    const struct {
        const char* path;
        const char* log;
    } cases[] = {
        {"quorvane.log", "quorvane.log"},
        {"./quorvane.log", "quorvane.log"},
        {"sub/../quorvane.log", "quorvane.log"},
        {"link.rec", "quorvane.log"},
        {"hard.rec", "quorvane.log"},
        // The log not there yet, and the record file neither, by a link.
        {"dangling.rec", "not-yet.log"},
        {"not-yet.log", "./not-yet.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        qv::RecordingInputSource recorder(input);
        std::string error;
        // The third argument names the log to keep away from. It need not be the one that is open
        // now, as the last two cases show.
        EXPECT_FALSE(recorder.open(c.path, error, c.log));
        EXPECT_EQ(error, std::string(c.path) + ": it is the game's own log (" + c.log + ")");
        // Should a case have created the file, the next would no longer test a missing log.
        // Removing a file that is not there is no error for this call.
        fs::remove("not-yet.log");
    }
    EXPECT_EQ(logText(), logBefore);
    // The refused open neither followed the link to create its target in its place nor put a plain
    // file there.
    EXPECT_TRUE(fs::is_symlink("dangling.rec"));

    // Another game's log or recording is locked while it is written.
    std::ofstream("theirs.rec") << "qv-recording 1\n3 W pressed\n";
    // A flock lock belongs to the opening and not to the process, so a second open() in this test
    // stands in for another game. Reading rights are enough to lock.
    const int theirs = ::open("theirs.rec", O_RDONLY);
    ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
    qv::RecordingInputSource recorder(input);
    std::string error;
    EXPECT_FALSE(recorder.open("theirs.rec", error, log));
    EXPECT_EQ(error, "theirs.rec: the file is in use by another game running now (its log or its recording)");
    // The 15 bytes of the header and the 12 of "3 W pressed" are still there, so the lock is tried
    // before the file is emptied.
    EXPECT_EQ(fs::file_size("theirs.rec"), 27u);
    ::close(theirs);

    // Its own file is locked as it is written: no other game takes it.
    ASSERT_TRUE(recorder.open("mine.rec", error, log)) << error;
    const int other = ::open("mine.rec", O_RDONLY);
    // LOCK_NB makes the call return with an error at once; without it the test would wait for a
    // lock that it holds itself.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    ASSERT_TRUE(recorder.finish(0, error)) << error;
}

}  // namespace
