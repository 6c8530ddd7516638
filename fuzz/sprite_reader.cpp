// libFuzzer target: arbitrary bytes as a sprite file, loaded through
// ResourceManager::loadSprite. Besides the sanitizers, every load is checked
// against a plain model of the file format (whole lines through
// std::getline): the same result, the same log lines, the same frames.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>

#include "FuzzReport.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
fs::path inputPath;
fs::path logPath;

// The log is written relative to the working directory; only its opening
// happens in the scratch folder, so libFuzzer's own relative paths still work.
void restartLog() {
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    if (qv::LogManager::instance().start() != 0) {
        std::fprintf(stderr, "cannot open the log in %s\n", scratch.c_str());
        std::abort();
    }
    fs::current_path(home);
}

std::vector<std::string> loggedMessages() {
    std::ifstream file(logPath, std::ios::binary);
    std::vector<std::string> messages;
    std::string line;
    std::getline(file, line);  // "LogManager started up"
    while (std::getline(file, line)) {
        // The first ten characters of a log line are dropped, since the model's messages carry no
        // such prefix. A shorter line is kept whole, because substr(10) would throw on it.
        messages.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return messages;
}

// ---- The model --------------------------------------------------------------

// How much of a long line the messages show.
constexpr std::size_t SHOWN = qv::MAX_SPRITE_WIDTH;

// Starts out as a failed load, so model can return early wherever the loader should give up.
// frames and color may be partly filled by then; compare looks at them after a good load alone.
struct Expected {
    int result = -1;
    std::vector<std::string> log;
    int width = 0;
    int height = 0;
    qv::Color color = qv::Color::White;
    std::vector<std::string> frames;
};

// The bytes as a text stream read with std::getline.
class Lines {
public:
    explicit Lines(const std::string& bytes) : bytes(bytes) {}
    bool atEnd() const { return end; }
    // end is set by the read that finds no further line feed, not by the one before it: "a\n"
    // gives "a" with atEnd() still false, then an empty line with atEnd() true.
    std::string next() {
        if (end) {
            return std::string();
        }
        const std::size_t feed = bytes.find('\n', at);
        if (feed == std::string::npos) {
            end = true;
            return bytes.substr(at);
        }
        std::string line = bytes.substr(at, feed - at);
        at = feed + 1;
        // One '\r' goes, and just before a line feed: "ab\r\n" gives two characters, while a last
        // "ab\r" without its feed keeps all three.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }

private:
    // A reference, not a copy: the string has to outlive the reader, as model's own parameter
    // does.
    const std::string& bytes;
    std::size_t at = 0;
    bool end = false;
};

// What "%s" prints of a line: up to its first NUL.
std::string printed(const std::string& text, std::size_t most) {
    const std::string cut = text.substr(0, most);
    return cut.substr(0, cut.find('\0'));
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[2 * SHOWN + 200];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

// White space, one sign, then digits up to the first other character: "12x" is 12, and text
// without digits is 0.
int atoiSaturating(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // Capping at INT_MAX + 1 after each digit keeps value * 10 within long long however many
        // digits follow. The extra 1 lets "-2147483648" reach INT_MIN exactly, while "2147483648"
        // is brought down to INT_MAX at the end.
        value = std::min(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

Expected model(const std::string& bytes) {
    Expected expected;
    Lines lines(bytes);
    int lineNumber = 0;
    // lineNumber moves on just when a value is found, so it counts accepted lines from 0, not
    // lines read: two wrong tags at the start are both reported at 0. A line holding the bare tag
    // fails without a message. The one character after the tag is skipped, whatever it is.
    auto tagValue = [&](const std::string& tag, std::string& value) {
        const std::string line = lines.next();
        if (line.compare(0, tag.size(), tag) != 0 || line.size() < tag.size()) {
            expected.log.push_back(format("Did not find tag %s at line number %d", tag.c_str(), lineNumber));
            return false;
        }
        if (line.size() == tag.size()) return false;
        value = line.substr(tag.size() + 1);
        ++lineNumber;
        return true;
    };
    auto tagInt = [&](const std::string& tag) {
        std::string value;
        return tagValue(tag, value) ? atoiSaturating(value) : -1;
    };
    // The tags are read in this order even after one has failed, each taking a line, so a bad
    // header can log several messages before the closing one. A failed number becomes -1, which
    // inRange refuses.
    const int frames = tagInt(qv::FRAMES_TAG);
    const int width = tagInt(qv::WIDTH_TAG);
    const int height = tagInt(qv::HEIGHT_TAG);
    std::string colorName;
    // The outcome is ignored: without a usable color the sprite stays white and can still load,
    // though a wrong tag leaves its message in the log.
    tagValue(qv::COLOR_TAG, colorName);
    auto inRange = [](int value, int most) { return value >= 0 && value <= most; };
    if (!inRange(frames, qv::MAX_SPRITE_FRAMES) || !inRange(width, qv::MAX_SPRITE_WIDTH) ||
        !inRange(height, qv::MAX_SPRITE_HEIGHT) || (width == 0 && height == 0 && frames > 0)) {
        expected.log.push_back("Error reading header in file");
        return expected;
    }
    // The index is cast to qv::Color, so the names have to stay in the order of its values. They
    // match exactly, case included.
    const char* names[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
    for (int i = 0; i < 8; ++i) {
        if (colorName == names[i]) expected.color = static_cast<qv::Color>(i);
    }
    for (int f = 0; f < frames; ++f) {
        std::string text;
        for (int row = 0; row < height; ++row) {
            // Rows alone are checked for the end of the data. For the line that closes a frame,
            // next() gives an empty line there and the comparison decides.
            if (lines.atEnd()) {
                expected.log.push_back(format("Error reading frame: no more data at line number %d", lineNumber));
                return expected;
            }
            const std::string line = lines.next();
            // The size counts every byte, NULs included, while printed stops at the first NUL, so
            // the message can show fewer characters than the size it names.
            if (line.size() != static_cast<std::size_t>(width)) {
                expected.log.push_back(format("Error at line %d: ''%s''. Expected size %d, line size is %d ",
                                              lineNumber, printed(line, SHOWN).c_str(), width,
                                              static_cast<int>(line.size())));
                return expected;
            }
            // Rows are joined with nothing between them: "abc" and "def" make "abcdef" for a 3 by
            // 2 frame.
            text += line;
            ++lineNumber;
        }
        const std::string line = lines.next();
        if (line != qv::END_FRAME_TAG) {
            expected.log.push_back(
                format("Error at line %d: ''%s''. Expected ''end''", lineNumber, printed(line, SHOWN).c_str()));
            return expected;
        }
        ++lineNumber;
        expected.frames.push_back(text);
    }
    // Bytes after the last frame are not looked at and do not fail the load.
    expected.result = 0;
    expected.width = width;
    expected.height = height;
    expected.log.push_back("Loaded sprite successfully");
    return expected;
}

// ---- Comparison -------------------------------------------------------------

[[noreturn]] void mismatch(const std::string& what, const std::string& got, const std::string& wanted) {
    std::fprintf(stderr, "sprite reader differs from the model: %s\n  got:    %s\n  wanted: %s\n", what.c_str(),
                 qvfuzz::shown(got).c_str(), qvfuzz::shown(wanted).c_str());
    // abort() is what makes libFuzzer count the input as a crash and keep it.
    std::abort();
}

void check(const std::string& what, long long got, long long wanted) {
    if (got != wanted) mismatch(what, std::to_string(got), std::to_string(wanted));
}

void compare(int result, const Expected& expected) {
    check("result", result, expected.result);
    const std::vector<std::string> log = loggedMessages();
    check("number of log lines", static_cast<long long>(log.size()), static_cast<long long>(expected.log.size()));
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] != expected.log[i]) mismatch("log line " + std::to_string(i), log[i], expected.log[i]);
    }
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    const qv::Sprite* sprite = resources.findSprite("fuzz");
    // A failed load must leave nothing stored and a good one exactly one sprite, which relies on
    // the restart of the ResourceManager after each input.
    check("sprites stored", resources.getSpriteCount(), result == 0 ? 1 : 0);
    if (result != 0) return;
    if (sprite == nullptr) mismatch("stored sprite", "null", "the sprite");
    check("width", sprite->getWidth(), expected.width);
    check("height", sprite->getHeight(), expected.height);
    check("color", static_cast<int>(sprite->getColor()), static_cast<int>(expected.color));
    check("frame count", sprite->getFrameCount(), static_cast<long long>(expected.frames.size()));
    for (int i = 0; i < sprite->getFrameCount(); ++i) {
        const qv::Frame& frame = sprite->frameAt(i);
        check("frame width", frame.getWidth(), expected.width);
        check("frame height", frame.getHeight(), expected.height);
        if (frame.text() != expected.frames[static_cast<std::size_t>(i)]) {
            mismatch("frame " + std::to_string(i), frame.text(), expected.frames[static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = qvfuzz::makeScratch();
    inputPath = scratch / "input.txt";
    logPath = scratch / qv::LOG_FILE_NAME;
    // Started here for the first input; each later one finds it restarted by the input before.
    qv::ResourceManager::instance().start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        // The block closes the file, so the bytes are written out before loadSprite opens it.
        std::ofstream input(inputPath, std::ios::binary | std::ios::trunc);
        input.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    restartLog();
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    const int result = resources.loadSprite(inputPath.string(), "fuzz");
    qv::LogManager::instance().stop();
    compare(result, model(bytes));
    resources.stop();
    resources.start();
    return 0;
}
