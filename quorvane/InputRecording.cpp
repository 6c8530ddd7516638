#include <quorvane/InputRecording.h>

#include <cerrno>
#include <climits>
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

std::string InputRecording::lineFor(const RecordedInput& input) {
    const auto name = [](KeyCode code) {
        const char* known = keyName(code);
        return std::string(known != nullptr ? known : "UndefinedKey");
    };
    std::string key = input.isWindows() ? "window" : name(input.key);
    if (!input.isWindows() && input.place() != input.key) {
        key += "@" + name(input.place());
    }
    return std::to_string(input.frame) + " " + key + " " + actionName(input.action);
}

void InputRecording::write(std::ostream& out) const {
    out << HEADER << '\n';
    for (const RecordedInput& input : list) {
        out << lineFor(input) << '\n';
    }
    out << "end " << frames << '\n';
}

bool InputRecording::read(std::istream& in, std::string& error) {
    list.clear();
    frames = 0;
    std::vector<RecordedInput> read;
    std::set<int> held;
    bool headerSeen = false;
    bool ended = false;
    int lineNumber = 0;
    int lastFrame = 0;
    std::string line;
    const auto refuse = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> parts = words(line);
        if (parts.empty() || parts[0][0] == '#') {
            continue;
        }
        if (!headerSeen) {
            if (line != HEADER) {
                return refuse(std::string("not a recording (the first line should be \"") + HEADER + "\")");
            }
            headerSeen = true;
            continue;
        }
        if (ended) {
            return refuse("\"" + line + "\" after the end line");
        }
        if (parts[0] == "end") {
            int count = 0;
            if (parts.size() != 2 || !readFrame(parts[1], count)) {
                return refuse("the end line should be \"end <frames>\"");
            }
            if (!read.empty() && count <= lastFrame) {
                return refuse("the recording ends at frame " + parts[1] + ", before its last input (frame " +
                              std::to_string(lastFrame) + ")");
            }
            frames = count;
            ended = true;
            continue;
        }
        RecordedInput input;
        if (parts.size() != 3) {
            return refuse("\"" + line + "\" is not \"<frame> <key> <action>\"");
        }
        if (!readFrame(parts[0], input.frame)) {
            return refuse("\"" + parts[0] + "\" is not a frame number");
        }
        if (input.frame < lastFrame) {
            return refuse("frame " + parts[0] + " comes after frame " + std::to_string(lastFrame));
        }
        if (parts[1] == "window") {
            bool known = false;
            for (const RecordedInput::Action candidate : {RecordedInput::Action::Closed, RecordedInput::Action::FocusLost,
                                                          RecordedInput::Action::FocusGained}) {
                if (parts[2] == actionName(candidate)) {
                    input.action = candidate;
                    known = true;
                }
            }
            if (!known) {
                return refuse("the window can only be \"closed\", \"focus-lost\" or \"focus-gained\", not \"" +
                              parts[2] + "\"");
            }
        } else {
            const std::size_t at = parts[1].find('@');
            if (!keyFromName(parts[1].substr(0, at), input.key)) {
                return refuse("unknown key \"" + parts[1].substr(0, at) + "\"");
            }
            KeyCode place = input.key;
            if (at != std::string::npos && !keyFromName(parts[1].substr(at + 1), place)) {
                return refuse("unknown place \"" + parts[1].substr(at + 1) + "\" of key " + parts[1].substr(0, at));
            }
            if (place != input.key) {
                input.position = place;
            }
            if (!actionFromName(parts[2], input.action)) {
                return refuse("unknown action \"" + parts[2] +
                              "\" (pressed, released, held or not-held)");
            }
            // A key starts to read as held only when it did not, and back.
            const int code = static_cast<int>(input.key);
            if (input.action == RecordedInput::Action::Held && !held.insert(code).second) {
                return refuse(parts[1] + " is held already");
            }
            if (input.action == RecordedInput::Action::NotHeld && held.erase(code) == 0) {
                return refuse(parts[1] + " was not held");
            }
        }
        lastFrame = input.frame;
        read.push_back(input);
    }
    if (in.bad()) {
        ++lineNumber;
        return refuse(std::string("could not be read: ") + std::strerror(errno));
    }
    if (!headerSeen) {
        ++lineNumber;
        return refuse("empty: not a recording");
    }
    if (!ended) {
        ++lineNumber;
        return refuse("the recording stops before its end line (cut short?)");
    }
    list = std::move(read);
    return true;
}

bool InputRecording::load(const std::string& path, std::string& error) {
    std::error_code unknown;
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
