#include <quorvane/Sprite.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <utility>

#include <quorvane/EngineConstants.h>
#include <quorvane/LogManager.h>

namespace qv {

namespace {

const Frame EMPTY_FRAME;

// How much of a line the readers keep: a line may be any length, the reader's
// memory may not. Longer lines are still measured to their end.
constexpr std::size_t KEPT_CHARACTERS = MAX_SPRITE_WIDTH;

// Hands the characters of one line to take(chars, count) piece by piece and
// returns the line's length; the line feed is consumed but not part of it.
// Files written on Windows end their lines with CR LF; that CR is not part of
// the line either. The stream is left as std::getline leaves it: at the end of
// the input, end of file, and failed when nothing was extracted.
template <typename Take>
std::size_t scanLine(std::istream& stream, Take take) {
    char chunk[4096];
    constexpr std::streamsize CHUNK_CHARACTERS = sizeof chunk - 1;
    std::size_t length = 0;
    bool extracted = false;
    // A CR at the end of a piece is passed on only once the line goes on.
    bool heldReturn = false;
    for (;;) {
        stream.getline(chunk, sizeof chunk);
        const std::streamsize got = stream.gcount();
        const bool full = stream.fail() && !stream.bad() && !stream.eof() && got == CHUNK_CHARACTERS;
        const bool lineFeed = !full && !stream.fail() && !stream.eof() && got > 0;
        if (full) {
            stream.clear(stream.rdstate() & ~std::ios::failbit);
        }
        extracted = extracted || got > 0;
        std::size_t count = static_cast<std::size_t>(got) - (lineFeed ? 1 : 0);
        length += count;
        if (count > 0) {
            if (heldReturn) {
                take("\r", 1);
                heldReturn = false;
            }
            if (chunk[count - 1] == '\r') {
                heldReturn = true;
                --count;
            }
            if (count > 0) {
                take(chunk, count);
            }
        }
        if (!full) {
            if (heldReturn && lineFeed) {
                --length;
            } else if (heldReturn) {
                take("\r", 1);
            }
            break;
        }
    }
    if (extracted) {
        stream.clear(stream.rdstate() & ~std::ios::failbit);
    }
    return length;
}

// The first `keep` characters of a line, and its whole length.
struct Line {
    std::string text;
    std::size_t length = 0;
};

Line readLine(std::istream& stream, std::size_t keep) {
    Line line;
    line.length = scanLine(stream, [&](const char* chars, std::size_t count) {
        if (line.text.size() < keep) {
            line.text.append(chars, std::min(count, keep - line.text.size()));
        }
    });
    return line;
}

// Lengths go into "%d"; a line longer than an int can say is reported as INT_MAX.
int lengthOf(std::size_t length) {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

// atoi over text that arrives piece by piece, except that values beyond an
// int saturate instead of being undefined.
class IntParser {
public:
    void take(const char* chars, std::size_t count) {
        for (std::size_t i = 0; i < count && stage != Stage::Done; ++i) {
            const unsigned char c = static_cast<unsigned char>(chars[i]);
            if (stage == Stage::Blanks && std::isspace(c)) {
                continue;
            }
            if (stage == Stage::Blanks && (c == '+' || c == '-')) {
                negative = c == '-';
                stage = Stage::Digits;
                continue;
            }
            if (!std::isdigit(c)) {
                stage = Stage::Done;
                continue;
            }
            stage = Stage::Digits;
            if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
                magnitude = magnitude * 10 + (c - '0');
            }
        }
    }
    int value() const {
        const long long value = negative ? -magnitude : magnitude;
        if (value > INT_MAX) return INT_MAX;
        if (value < INT_MIN) return INT_MIN;
        return static_cast<int>(value);
    }

private:
    enum class Stage { Blanks, Digits, Done };
    Stage stage = Stage::Blanks;
    bool negative = false;
    long long magnitude = 0;
};

// Reads a header line "<tag><one character><value>", handing the value's
// characters to takeValue. False when the line does not begin with the tag
// (logged) or has nothing after it.
template <typename TakeValue>
bool readTagValue(std::istream& stream, int lineNumber, const std::string& tag, TakeValue takeValue) {
    std::string head;  // the tag's place and the skipped character
    const std::size_t length = scanLine(stream, [&](const char* chars, std::size_t count) {
        while (count > 0 && head.size() <= tag.size()) {
            head.push_back(*chars++);
            --count;
        }
        if (count > 0) {
            takeValue(chars, count);
        }
    });
    if (head.size() < tag.size() || head.compare(0, tag.size(), tag) != 0) {
        LogManager::instance().write("Did not find tag %s at line number %d", tag.c_str(), lineNumber);
        return false;
    }
    return length > tag.size();
}

}  // namespace

Sprite::Sprite(int maxFrameCount) : maxFrameCount(maxFrameCount) {}

void Sprite::setLabel(std::string value) { label = std::move(value); }

void Sprite::addFrame(const Frame& frame) {
    if (frameCount >= maxFrameCount) {
        return;
    }
    frames.push_back(frame);
    ++frameCount;
}

Frame Sprite::getFrame(int index) const { return frameAt(index); }

const Frame& Sprite::frameAt(int index) const {
    if (index < 0 || index >= frameCount) {
        return EMPTY_FRAME;
    }
    return frames[static_cast<std::size_t>(index)];
}

int readTagInt(std::istream& stream, int& lineNumber, const std::string& tag) {
    IntParser parser;
    if (!readTagValue(stream, lineNumber, tag,
                      [&](const char* chars, std::size_t count) { parser.take(chars, count); })) {
        return -1;
    }
    ++lineNumber;
    return parser.value();
}

std::string readTagString(std::istream& stream, int& lineNumber, const std::string& tag) {
    // No value that means anything is long; the rest of a long one is dropped.
    std::string value;
    if (!readTagValue(stream, lineNumber, tag, [&](const char* chars, std::size_t count) {
            if (value.size() < KEPT_CHARACTERS) {
                value.append(chars, std::min(count, KEPT_CHARACTERS - value.size()));
            }
        })) {
        return std::string();
    }
    ++lineNumber;
    return value;
}

Frame readFrame(std::istream& stream, int& lineNumber, int width, int height) {
    // Enough of a row to hold a right one whole; a wrong one is shown cut.
    const std::size_t keep = std::max(static_cast<std::size_t>(std::max(width, 0)), KEPT_CHARACTERS);
    std::string text;
    for (int row = 0; row < height; ++row) {
        if (stream.fail() || stream.eof()) {
            LogManager::instance().write("Error reading frame: no more data at line number %d", lineNumber);
            return Frame();
        }
        const Line line = readLine(stream, keep);
        if (width < 0 || line.length != static_cast<std::size_t>(width)) {
            LogManager::instance().write("Error at line %d: ''%s''. Expected size %d, line size is %d ", lineNumber,
                                         line.text.c_str(), width, lengthOf(line.length));
            return Frame();
        }
        text += line.text;
        ++lineNumber;
    }
    const Line line = readLine(stream, KEPT_CHARACTERS);
    if (line.text != END_FRAME_TAG) {
        LogManager::instance().write("Error at line %d: ''%s''. Expected ''end''", lineNumber, line.text.c_str());
        return Frame();
    }
    ++lineNumber;
    return Frame(width, height, std::move(text));
}

}  // namespace qv
