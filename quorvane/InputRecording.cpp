/*
 * Writes a recording of key and window input as lines of text and reads it back under strict
 * checks. The text is a header, an optional start seed, the inputs and later seeds in frame order,
 * and an end line with the number of frames. Reading collects everything in local variables and
 * hands it to the members only once the whole text has passed. A text without its end line is
 * accepted as cut short, while a wrong line elsewhere refuses it with its line number. Loading
 * from a path adds checks on the file and puts the path before the message.
 */
#include <quorvane/InputRecording.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace qv {

namespace {

// A recording of hours is a few megabytes; anything far bigger is not one.
constexpr std::streamoff MAX_FILE_BYTES = 64LL * 1024 * 1024;

// These words are the file format: they are written to the file and compared with it on reading,
// so changing one makes existing recordings unreadable.
const char* actionName(RecordedInput::Action action) {
    switch (action) {
        case RecordedInput::Action::Pressed: return "pressed";
        case RecordedInput::Action::Released: return "released";
        case RecordedInput::Action::Held: return "held";
        case RecordedInput::Action::NotHeld: return "not-held";
        case RecordedInput::Action::Closed: return "closed";
        case RecordedInput::Action::FocusLost: return "focus-lost";
        case RecordedInput::Action::FocusGained: return "focus-gained";
    }
    return "?";
}

bool actionFromName(const std::string& name, RecordedInput::Action& action) {
    // Only what a key can do is tried. The window's three actions are left out, so "closed" after
    // a key's name is an unknown action.
    for (const RecordedInput::Action candidate :
         {RecordedInput::Action::Pressed, RecordedInput::Action::Released, RecordedInput::Action::Held,
          RecordedInput::Action::NotHeld}) {
        if (name == actionName(candidate)) {
            action = candidate;
            return true;
        }
    }
    return false;
}

// A frame number: digits only, no sign, within int.
bool readFrame(const std::string& word, int& frame) {
    // Ten digits hold INT_MAX (2147483647) and cannot overflow a long long. 9999999999 passes here
    // and is refused by the comparison below.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return false;
    }
    frame = static_cast<int>(value);
    return true;
}

bool readSeed(const std::string& word, std::uint64_t& seed) {
    // The largest seed, 18446744073709551615, has 20 digits. Allowing digits only also keeps out
    // "-1", which strtoull would take and wrap around to that same number.
    if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good seed.
    errno = 0;
    const unsigned long long value = std::strtoull(word.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return false;
    }
    seed = value;
    return true;
}

// Counts bytes of the piece, not of the result: each may become a four-character escape, so 40 of
// them can take 160 characters between the quotes.
constexpr std::size_t MAX_QUOTED = 40;
// The longest line a recording holds is some 40 bytes.
constexpr std::size_t MAX_LINE_BYTES = 200;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    std::string word;
    while (in >> word) {
        result.push_back(word);
    }
    return result;
}

}  // namespace

std::string quotedForMessage(const std::string& piece) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < piece.size() && i < MAX_QUOTED; ++i) {
        // Where char is signed, a byte such as 0xe9 would be negative and print as more than two
        // hex digits.
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        // Keeps a message on one line of plain ASCII whatever the file holds: a newline comes out
        // as \x0a. Quotes and backslashes are escaped too, so the end of the piece stays clear.
        if (c < 0x20 || c >= 0x7f || c == '\\' || c == '"') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    if (piece.size() > MAX_QUOTED) {
        quoted += "...";
    }
    return quoted;
}

std::string InputRecording::lineFor(const RecordedInput& input) {
    const auto name = [](KeyCode code) {
        // keyName gives null for a code outside the enumeration, and a std::string must not be
        // made from null.
        const char* known = keyName(code);
        return std::string(known != nullptr ? known : "UndefinedKey");
    };
    std::string key = input.isWindows() ? "window" : name(input.key);
    // The place is written only where it differs from the key: Z pressed at W's place in frame 12
    // gives "12 Z@W pressed", and at its own place "12 Z pressed".
    if (!input.isWindows() && input.place() != input.key) {
        key += "@" + name(input.place());
    }
    return std::to_string(input.frame) + " " + key + " " + actionName(input.action);
}

std::string InputRecording::lineFor(const RecordedSeed& seed) {
    return std::to_string(seed.frame) + " seed " + std::to_string(seed.seed);
}

// Has no frame in front, which is how read tells it from a later seed: "seed 99" against "12 seed
// 99".
std::string InputRecording::startSeedLine(std::uint64_t seed) { return "seed " + std::to_string(seed); }

void InputRecording::write(std::ostream& out) const {
    out << HEADER << '\n';
    if (firstSeed) {
        out << startSeedLine(*firstSeed) << '\n';
    }
    // Each frame's seeds after its inputs: a replay takes the seeds in
    // their order alone.
    auto seed = seedList.begin();
    for (const RecordedInput& input : list) {
        // Merges two lists that must each be in frame order already. With inputs at frames 5, 5
        // and 6, a seed of frame 5 waits until the input of frame 6 comes up, and so lands after
        // both inputs of its own frame.
        for (; seed != seedList.end() && seed->frame < input.frame; ++seed) {
            out << lineFor(*seed) << '\n';
        }
        out << lineFor(input) << '\n';
    }
    // Seeds of the last input's frame and later ones, or all of them when there are no inputs.
    for (; seed != seedList.end(); ++seed) {
        out << lineFor(*seed) << '\n';
    }
    out << "end " << frames << '\n';
}

bool InputRecording::read(std::istream& in, std::string& error) {
    // The old recording goes first, so a refused text leaves this one empty rather than half
    // replaced.
    list.clear();
    firstSeed.reset();
    seedList.clear();
    frames = 0;
    cut = false;
    std::vector<RecordedInput> read;
    std::optional<std::uint64_t> startSeedRead;
    std::vector<RecordedSeed> seedsRead;
    std::uint64_t seedValue = 0;
    // The keys that read as held at this point, by code.
    std::set<int> held;
    bool headerSeen = false;
    bool ended = false;
    int lineNumber = 0;
    // The frame of the last line, and of the last input: a seed line never
    // makes a recording last longer.
    int lastFrame = 0;
    int lastInputFrame = 0;
    int endCount = 0;
    std::string line;
    // Always returns false, so that a check can set the message and leave read in one statement.
    const auto refuse = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    const auto tooLong = [](const std::string& frame) {
        return "frame " + frame + " is past the longest recording (" + std::to_string(MAX_FRAMES) +
               " frames, a day of play)";
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // The last line without its newline, when no end line came: where
        // the writing stopped, perhaps in the middle of a line.
        const bool mayBeCut = in.eof() && headerSeen && !ended;
        // Lines ended by "\r\n" keep their "\r" after getline, and the header is compared as a
        // whole line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The same characters that words splits on, so a line that gets past this check has at
        // least one word and parts[0] exists below.
        const std::size_t first = line.find_first_not_of(" \t\n\v\f\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        if (!headerSeen) {
            if (line != HEADER) {
                return refuse(std::string("not a recording (the first line should be \"") + HEADER + "\")");
            }
            headerSeen = true;
            continue;
        }
        // Not split into words: a line of megabytes would be copied over and over.
        if (line.size() > MAX_LINE_BYTES) {
            if (mayBeCut) {
                break;
            }
            return refuse(quotedForMessage(line) + " is longer than any line of a recording (" +
                          std::to_string(line.size()) + " bytes)");
        }
        const std::vector<std::string> parts = words(line);
        const std::string quotedLine = quotedForMessage(line);
        std::string problem;
        RecordedInput input;
        // "Z@W": the key Z at the place of a US keyboard's W.
        const std::size_t at = parts.size() == 3 ? parts[1].find('@') : std::string::npos;
        // Without an '@', at is npos and substr takes the whole word.
        const std::string keyPart = parts.size() == 3 ? parts[1].substr(0, at) : std::string();
        KeyCode place = KeyCode::UndefinedKey;
        // After the end line only blank lines and comments may follow.
        if (ended) {
            return refuse(quotedLine + " after the end line");
        }
        if (parts[0] == "end") {
            if (parts.size() != 2 || !readFrame(parts[1], endCount)) {
                problem = "the end line should be \"end <frames>\"";
            } else if (endCount > MAX_FRAMES) {
                problem = tooLong(parts[1]);
            } else if (!read.empty() && endCount <= lastInputFrame) {
                // The end line holds a count and frames start at 0: a last input in frame 9 needs
                // an end of at least 10. Seeds past the end are not refused.
                problem = "the recording ends at frame " + parts[1] + ", before its last input (frame " +
                          std::to_string(lastInputFrame) + ")";
            } else {
                ended = true;
                continue;
            }
        } else if (parts[0] == "seed") {
            if (parts.size() != 2 || !readSeed(parts[1], seedValue)) {
                problem = "the seed line should be \"seed <number>\"";
            } else if (startSeedRead || !read.empty() || !seedsRead.empty()) {
                problem = "the seed line comes once, before any input";
            } else {
                startSeedRead = seedValue;
                continue;
            }
        } else if (parts.size() == 3 && parts[1] == "seed") {
            RecordedSeed seed;
            if (!readFrame(parts[0], seed.frame)) {
                problem = quotedForMessage(parts[0]) + " is not a frame number";
            } else if (seed.frame >= MAX_FRAMES) {
                // A frame number must stay below MAX_FRAMES, while the count on the end line may
                // equal it: the last of that many frames has the number one less.
                problem = tooLong(parts[0]);
            } else if (seed.frame < lastFrame) {
                problem = "frame " + parts[0] + " comes after frame " + std::to_string(lastFrame);
            } else if (!readSeed(parts[2], seed.seed)) {
                problem = quotedForMessage(parts[2]) + " is not a seed (a whole number below 2^64)";
            } else {
                lastFrame = seed.frame;
                seedsRead.push_back(seed);
                // Skips the bookkeeping for inputs at the foot of the loop, which would add an
                // empty input for this line.
                continue;
            }
        } else if (parts.size() != 3) {
            problem = quotedLine + " is not \"<frame> <key> <action>\"";
        } else if (!readFrame(parts[0], input.frame)) {
            problem = quotedForMessage(parts[0]) + " is not a frame number";
        } else if (input.frame >= MAX_FRAMES) {
            problem = tooLong(parts[0]);
        } else if (input.frame < lastFrame) {
            problem = "frame " + parts[0] + " comes after frame " + std::to_string(lastFrame);
        } else if (parts[1] == "window") {
            // Set first and cleared when one of the three words matches, so that any other word
            // leaves the refusal standing.
            problem = "the window can only be \"closed\", \"focus-lost\" or \"focus-gained\", not " +
                      quotedForMessage(parts[2]);
            for (const RecordedInput::Action candidate : {RecordedInput::Action::Closed, RecordedInput::Action::FocusLost,
                                                          RecordedInput::Action::FocusGained}) {
                if (parts[2] == actionName(candidate)) {
                    input.action = candidate;
                    problem.clear();
                }
            }
        } else if (!keyFromName(keyPart, input.key)) {
            problem = "unknown key " + quotedForMessage(keyPart);
        } else if (at != std::string::npos && !keyFromName(parts[1].substr(at + 1), place)) {
            problem = "unknown place " + quotedForMessage(parts[1].substr(at + 1)) + " of key " + keyPart;
        } else if (!actionFromName(parts[2], input.action)) {
            problem = "unknown action " + quotedForMessage(parts[2]) + " (pressed, released, held or not-held)";
        } else {
            // "Z@Z" is read as plain "Z", the form lineFor would write.
            if (at != std::string::npos && place != input.key) {
                input.position = place;
            }
            // A key starts to read as held only when it did not, and back.
            const int code = static_cast<int>(input.key);
            if (input.action == RecordedInput::Action::Held && held.count(code) != 0) {
                problem = parts[1] + " is held already";
            } else if (input.action == RecordedInput::Action::NotHeld && held.count(code) == 0) {
                problem = parts[1] + " was not held";
            } else if (input.action == RecordedInput::Action::Held) {
                held.insert(code);
            } else if (input.action == RecordedInput::Action::NotHeld) {
                held.erase(code);
            }
        }
        if (!problem.empty()) {
            // A faulty last line without a newline is taken for one the writing stopped in: it is
            // dropped and the lines before it are kept.
            if (mayBeCut) {
                break;
            }
            return refuse(problem);
        }
        lastFrame = input.frame;
        lastInputFrame = input.frame;
        read.push_back(input);
    }
    // getline stops at the end of the text and on a failed read alike; only the second sets bad.
    // errno is saved before the message is built, since later calls may change it.
    if (in.bad()) {
        const int reason = errno;
        ++lineNumber;
        return refuse(std::string("could not be read: ") + std::strerror(reason));
    }
    // Reached by an empty text and by one of blank lines and comments alone.
    if (!headerSeen) {
        ++lineNumber;
        return refuse("empty: not a recording");
    }
    // With a last input in frame 41 a cut recording lasts 42 frames; with no inputs it lasts 0,
    // even if it holds seeds.
    cut = !ended;
    // Cut short, it lasts as long as it shows the game went.
    frames = ended ? endCount : (read.empty() ? 0 : lastInputFrame + 1);
    list = std::move(read);
    firstSeed = startSeedRead;
    seedList = std::move(seedsRead);
    return true;
}

bool InputRecording::load(const std::string& path, std::string& error) {
    std::error_code unknown;
    // Asked before opening, because opening a pipe can block until someone writes to it. These
    // overloads do not throw: a path that cannot be examined counts as absent here, and opening it
    // then gives the reason.
    if (std::filesystem::exists(path, unknown) && !std::filesystem::is_regular_file(path, unknown)) {
        error = path + ": not a recording (not a regular file)";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    file.seekg(0, std::ios::end);
    // The position at the end is the size in bytes, or -1 when seeking failed. The stream has to
    // go back to the start, or read would find nothing.
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || size > MAX_FILE_BYTES) {
        error = path + ": not a recording (" + (size < 0 ? std::string("unreadable") : "too big") + ")";
        return false;
    }
    if (!read(file, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace qv
