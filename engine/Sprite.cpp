#include "engine/Sprite.h"

#include <cctype>
#include <climits>
#include <utility>

#include "engine/EngineConstants.h"
#include "engine/LogManager.h"

namespace qv {

namespace {

const Frame EMPTY_FRAME;

// One line without its line feed. Files written on Windows end their lines
// with CR LF; the CR is not part of the line. At the end of the input the line
// is empty and the stream is left at end of file.
std::string readLine(std::istream& stream) {
    std::string line;
    std::getline(stream, line);
    if (!stream.eof() && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// Lengths go into "%d"; a line longer than an int can say is reported as INT_MAX.
int lengthOf(const std::string& line) {
    return line.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(line.size());
}

// atoi, except that values beyond an int saturate instead of being undefined.
int toInt(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[at] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Reads a header line "<tag><one character><value>". False when the line
// does not begin with the tag (logged) or has nothing after it.
bool readTagValue(std::istream& stream, int lineNumber, const std::string& tag, std::string& value) {
    const std::string line = readLine(stream);
    if (line.size() < tag.size() || line.compare(0, tag.size(), tag) != 0) {
        LogManager::instance().write("Did not find tag %s at line number %d", tag.c_str(), lineNumber);
        return false;
    }
    if (line.size() == tag.size()) {
        return false;
    }
    value = line.substr(tag.size() + 1);
    return true;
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
    std::string value;
    if (!readTagValue(stream, lineNumber, tag, value)) {
        return -1;
    }
    ++lineNumber;
    return toInt(value);
}

std::string readTagString(std::istream& stream, int& lineNumber, const std::string& tag) {
    std::string value;
    if (!readTagValue(stream, lineNumber, tag, value)) {
        return std::string();
    }
    ++lineNumber;
    return value;
}

Frame readFrame(std::istream& stream, int& lineNumber, int width, int height) {
    std::string text;
    for (int row = 0; row < height; ++row) {
        if (stream.fail() || stream.eof()) {
            LogManager::instance().write("Error reading frame: no more data at line number %d", lineNumber);
            return Frame();
        }
        const std::string line = readLine(stream);
        if (lengthOf(line) != width) {
            LogManager::instance().write("Error at line %d: ''%s''. Expected size %d, line size is %d ", lineNumber,
                                         line.c_str(), width, lengthOf(line));
            return Frame();
        }
        text += line;
        ++lineNumber;
    }
    const std::string line = readLine(stream);
    if (line != END_FRAME_TAG) {
        LogManager::instance().write("Error at line %d: ''%s''. Expected ''end''", lineNumber, line.c_str());
        return Frame();
    }
    ++lineNumber;
    return Frame(width, height, std::move(text));
}

}  // namespace qv
