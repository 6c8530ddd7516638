// libFuzzer target: arbitrary bytes as a settings file, read with
// SettingsFile::read and written back as a program saves its settings. The
// file is the user's: what is read is kept byte for byte when nothing is
// set; a save changes the values set, adds the keys that were missing, and
// keeps every other line as it was, in order, whether the file read cleanly
// or had a line the reader refused; and what is read back is what was set.
// A file that is not a settings file at all is moved aside whole before a
// new one is written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <quorvane/SettingsFile.h>

#include "FuzzReport.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
std::string settingsPath;

[[noreturn]] void fault(const std::string& what, const std::string& detail) {
    qvfuzz::fault("settings file", what, detail);
}

std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void putBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines as the file holds them, a last line without its newline
// included.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The sections a cleanly read file names, the top section first.
std::vector<std::string> sectionsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> sections = {""};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string text = trimmed(lines[index]);
        if (index == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text = trimmed(text.substr(3));
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            const std::string name = trimmed(text.substr(1, text.size() - 2));
            bool known = false;
            for (const std::string& section : sections) known = known || section == name;
            if (!known) sections.push_back(name);
        }
    }
    return sections;
}

struct Change {
    std::string section;
    std::string key;
    std::string value;
    int line = 0;  // the line of the file it changes, 0 for a key added
};

// "added", "added1", ...: a name found nowhere in the file.
std::string freshName(const std::string& bytes) {
    for (int number = 0;; ++number) {
        const std::string name = "added" + (number == 0 ? std::string() : std::to_string(number));
        if (bytes.find(name) == std::string::npos) return name;
    }
}

// Keys added as a save adds them: one in the top section, one in a new
// section.
std::vector<Change> additionsFor(const std::string& bytes) {
    const std::string name = freshName(bytes);
    return {{"", name, "1280x960", 0}, {name, "size", "on", 0}};
}

// A save of a cleanly read file: in each section one value changed (which
// one the input's last byte says), and the additions.
std::vector<Change> changesFor(const std::string& bytes, const std::vector<std::vector<qv::SettingsFile::Setting>>& read,
                               std::uint8_t choice) {
    std::vector<Change> changes;
    for (const std::vector<qv::SettingsFile::Setting>& settings : read) {
        if (settings.empty()) continue;
        const qv::SettingsFile::Setting& chosen = settings[choice % settings.size()];
        changes.push_back({chosen.section, chosen.key, chosen.value == "true" ? "false" : "true", chosen.line});
    }
    for (const Change& added : additionsFor(bytes)) changes.push_back(added);
    return changes;
}

// line is old with the change's value: the same up to "=", the new value
// after it, and a carriage return kept.
bool changedTo(const std::string& line, const std::string& old, const Change& change) {
    const std::size_t equals = old.find('=');
    const bool returns = !old.empty() && old.back() == '\r';
    return line.compare(0, equals + 1, old, 0, equals + 1) == 0 && trimmed(line.substr(equals + 1)) == change.value &&
           returns == (!line.empty() && line.back() == '\r');
}

// Every line of before is in after, in order, those of the changes changed;
// what else after holds is the keys added, the new section's heading and a
// blank line before it.
void checkLinesKept(std::string before, std::string after, const std::vector<Change>& changes) {
    // A byte order mark stays at the very start, whatever comes before the
    // first line.
    const std::string mark = "\xEF\xBB\xBF";
    const bool markBefore = before.compare(0, 3, mark) == 0;
    if (markBefore != (after.compare(0, 3, mark) == 0)) {
        fault(markBefore ? "the save lost the byte order mark" : "the save wrote a byte order mark", after);
    }
    if (markBefore) {
        before.erase(0, 3);
        after.erase(0, 3);
    }
    const std::vector<std::string> old = linesOf(before);
    std::vector<std::string> allowed = {""};
    for (const Change& change : changes) {
        if (change.line != 0) continue;
        allowed.push_back(change.key + " = " + change.value);
        if (!change.section.empty()) allowed.push_back("[" + change.section + "]");
    }
    std::size_t at = 0;
    for (const std::string& line : linesOf(after)) {
        if (at < old.size()) {
            const Change* moved = nullptr;
            for (const Change& change : changes) {
                if (change.line == static_cast<int>(at) + 1) moved = &change;
            }
            if (moved == nullptr ? line == old[at] : changedTo(line, old[at], *moved)) {
                ++at;
                continue;
            }
        }
        bool expected = false;
        for (std::string& added : allowed) {
            if (!expected && added == line) {
                expected = true;
                added = "\n";  // each only once
            }
        }
        if (!expected) {
            fault(at < old.size() ? "the save lost or changed line " + std::to_string(at + 1) + " '" + old[at] +
                                        "': it wrote '" + line + "'"
                                  : "the save wrote a line of its own: '" + line + "'",
                  after);
        }
    }
    if (at != old.size()) fault("the save lost line " + std::to_string(at + 1) + ": '" + old[at] + "'", after);
}

// The file saved reads cleanly: the values set as set, every other one as
// it was read.
void checkReadBack(const std::vector<std::vector<qv::SettingsFile::Setting>>& read,
                   const std::vector<Change>& changes) {
    qv::SettingsFile again(settingsPath);
    std::string error;
    if (again.read(error) != qv::SettingsFile::Reading::Read) {
        fault("what was saved reads back with an error (" + error + ")", bytesOf(settingsPath));
    }
    for (const Change& change : changes) {
        const std::string* value = again.find(change.key, change.section);
        if (value == nullptr || *value != change.value) {
            fault("[" + change.section + "] " + change.key + " does not read back as " + change.value,
                  bytesOf(settingsPath));
        }
    }
    for (const std::vector<qv::SettingsFile::Setting>& settings : read) {
        for (const qv::SettingsFile::Setting& setting : settings) {
            bool changed = false;
            for (const Change& change : changes) {
                changed = changed || (change.section == setting.section && change.key == setting.key);
            }
            const std::string* value = again.find(setting.key, setting.section);
            if (!changed && (value == nullptr || *value != setting.value)) {
                fault("[" + setting.section + "] " + setting.key + " lost its value", bytesOf(settingsPath));
            }
        }
    }
}

void save(qv::SettingsFile& file, const std::vector<Change>& changes) {
    for (const Change& change : changes) file.set(change.key, change.value, change.section);
    std::string error;
    if (!file.write(error)) fault("a save in a writable folder failed (" + error + ")", bytesOf(settingsPath));
}

void clearScratch() {
    std::error_code ignored;
    for (const fs::directory_entry& item : fs::directory_iterator(scratch, ignored)) {
        fs::remove_all(item.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = qvfuzz::makeScratch();
    settingsPath = (scratch / "settings.ini").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
    clearScratch();
    putBytes(settingsPath, bytes);

    qv::SettingsFile file(settingsPath);
    std::string error;
    const qv::SettingsFile::Reading reading = file.read(error);
    if (reading == qv::SettingsFile::Reading::Missing) fault("a file there read as missing", bytes);
    if ((reading == qv::SettingsFile::Reading::Read) != error.empty() ||
        (!error.empty() && error.compare(0, settingsPath.size() + 1, settingsPath + " ") != 0 &&
         error.compare(0, settingsPath.size() + 1, settingsPath + ":") != 0)) {
        fault("the error does not go with the reading (" + error + ")", bytes);
    }

    if (reading == qv::SettingsFile::Reading::Read) {
        if (file.text() != bytes) fault("read cleanly, it is not kept byte for byte", file.text());
        std::vector<std::vector<qv::SettingsFile::Setting>> read;
        for (const std::string& section : sectionsOf(linesOf(bytes))) read.push_back(file.settingsIn(section));
        const std::vector<Change> changes = changesFor(bytes, read, choice);
        save(file, changes);
        const std::string saved = bytesOf(settingsPath);
        checkLinesKept(bytes, saved, changes);
        checkReadBack(read, changes);
        save(file, changes);
        if (bytesOf(settingsPath) != saved) fault("a second save of the same values changed the file", saved);
        return 0;
    }

    // A refused file is saved over with the values the game plays with.
    const std::vector<Change> changes = additionsFor(bytes);
    save(file, changes);
    if (reading == qv::SettingsFile::Reading::Refused) {
        // Still a settings file: its lines stay, the refused one too.
        if (fs::exists(settingsPath + ".bad")) fault("a settings file with a bad line was moved aside", bytes);
        checkLinesKept(bytes, bytesOf(settingsPath), changes);
        return 0;
    }
    if (bytesOf(settingsPath + ".bad") != bytes) fault("what is not a settings file was not moved aside whole", bytes);
    if (file.getNote().find(settingsPath + ".bad") == std::string::npos) {
        fault("the move aside is not told (" + file.getNote() + ")", bytes);
    }
    checkLinesKept("", bytesOf(settingsPath), changes);
    checkReadBack({}, changes);
    return 0;
}
