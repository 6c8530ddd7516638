/*
 * Reads a small "key = value" file with optional [sections] and writes changes back without
 * disturbing the user's comments, order and spacing. A Document holds the raw lines together with
 * the settings found in them, each with its line number. read fills the document that the lookups
 * answer from, and they find nothing unless the reading was free of problems. The setters just
 * queue changes; write loads the file afresh, applies the queue to that copy and puts the result
 * in place by renaming a temporary file. The queue is not emptied by a write, so a later write
 * applies the same changes again.
 */
#include <quorvane/SettingsFile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything this big is something else.
constexpr std::size_t MOST_BYTES = 64 * 1024;
// Past this many links in a row the chain is taken for a loop.
constexpr int MOST_LINKS = 40;

// Strips spaces and tabs, not a carriage return: callers that may meet "\r" take it off
// themselves. Text of blanks alone gives "".
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Used for keys and section names alike, so "max-volume" passes and "max volume" or "" does not.
// The cast is needed because isalnum is undefined for negative char values.
bool isKey(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    });
}

// Bytes from 0x80 up pass, so UTF-8 text is accepted. A carriage return counts as a control
// character; parse takes the one at the line's end off before it asks.
bool isText(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

// Quoted for a message, cut short: a line may be long.
std::string inQuotes(const std::string& text) {
    // The limit counts bytes: a text of 45 bytes shows its first 40 and "...", one of 40 is shown
    // whole.
    constexpr std::size_t MOST_SHOWN = 40;
    return "\"" + (text.size() > MOST_SHOWN ? text.substr(0, MOST_SHOWN) + "..." : text) + "\"";
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

std::string systemError(int code) { return std::strerror(code); }

// "" when all of it went out, else why not.
std::string writeAll(int descriptor, const std::string& content) {
    // write may take less than it was given: of 10 bytes it may take 6, and the next turn offers
    // the 4 from offset 6. A call interrupted by a signal before it wrote anything is simply made
    // again.
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t wrote = ::write(descriptor, content.data() + done, content.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemError(errno);
        }
        done += static_cast<std::size_t>(wrote);
    }
    return std::string();
}

// The rename reaches the disk with the folder's entries. Nothing is lost
// when this fails: the file is there, only not yet certain to survive a
// power cut.
void syncFolder(const fs::path& folder) {
    // Needs the folder itself opened: fsync on the settings file covers its content, not the entry
    // that names it.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// The file at the end of a chain of links (settings kept with other
// dotfiles), replaced there so that every link stays. False with why for a
// chain that never ends.
bool fileBehindLinks(const fs::path& file, fs::path& target, std::string& why) {
    // A path that does not exist is not a link either, so a link to a file not yet made gives that
    // file's path and true.
    target = file;
    // Hops 0 to 40 make 41 looks: a chain of 40 links is followed and the last look finds the
    // file, while a 41st link ends in the error below.
    for (int hops = 0; hops <= MOST_LINKS; ++hops) {
        std::error_code unknown;
        if (!fs::is_symlink(fs::symlink_status(target, unknown))) {
            return true;
        }
        const fs::path next = fs::read_symlink(target, unknown);
        if (unknown) {
            why = "is a link that cannot be read (" + unknown.message() + ")";
            return false;
        }
        // A relative link counts from the folder the link is in: "/home/u/settings.ini" pointing
        // to "dots/s.ini" gives "/home/u/dots/s.ini".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    why = "is a chain of more than " + std::to_string(MOST_LINKS) + " links";
    return false;
}

// Temporary files are ".settings.ini.<pid>-XXXXXX": one whose program is
// gone was left by a crash. Those of the form before the pid was in the
// name are taken for left over once a minute old.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code unknown;
    for (fs::directory_iterator item(folder, unknown), end; !unknown && item != end; item.increment(unknown)) {
        const std::string candidate = item->path().filename().string();
        if (candidate.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string rest = candidate.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        bool stale = false;
        // The 7 is the dash and the six characters mkstemp fills in: "123-AbC9xZ" has its dash at
        // 3 and a size of 10. Digits alone may stand before the dash, which keeps files with other
        // names from being removed.
        if (dash != std::string::npos && dash > 0 && rest.size() == dash + 7 &&
            std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
            // Signal 0 sends nothing and just asks whether the process exists. ESRCH means it does
            // not; another error, such as EPERM for another user's process, means it may still be
            // writing, so its file stays.
            stale = pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        } else if (rest.size() == 6) {
            std::error_code timeless;
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(item->path(), timeless);
            stale = !timeless && age > std::chrono::minutes(1);
        }
        if (stale && item->is_regular_file(unknown)) {
            fs::remove(item->path(), unknown);
        }
        // An error from one entry, such as a file that could not be removed, would otherwise end
        // the loop before the remaining entries are looked at.
        unknown.clear();
    }
}

// "settings.ini.bad", or the first of ".bad.2", ".bad.3"... not taken.
std::string freeNameBeside(const std::string& file) {
    // symlink_status looks at the name itself, so a link that leads nowhere counts as taken too
    // and is not overwritten by the rename in write.
    std::string name = file + ".bad";
    std::error_code unknown;
    for (int number = 2; fs::exists(fs::symlink_status(name, unknown)); ++number) {
        name = file + ".bad." + std::to_string(number);
    }
    return name;
}

}  // namespace

// Case does not matter, so "Yes" and "TRUE" are taken. On false, value is left untouched, which
// lets getBoolean keep the caller's default.
bool parseBoolean(const std::string& text, bool& value) {
    const std::string word = lowerCase(text);
    if (word == "true" || word == "on" || word == "yes" || word == "1") {
        value = true;
        return true;
    }
    if (word == "false" || word == "off" || word == "no" || word == "0") {
        value = false;
        return true;
    }
    return false;
}

SettingsFile::SettingsFile(std::string file) : path(std::move(file)) {}

std::string SettingsFile::describe(int line, const std::string& why) const {
    return path + (line > 0 ? " line " + std::to_string(line) + ": " : std::string(": ")) + why;
}

// error should come in empty, since load takes text already in it for a failure. A Refused reading
// still leaves its lines in document for text(), but usable keeps the lookups from giving values
// out of it.
SettingsFile::Reading SettingsFile::read(std::string& error) {
    document = Document();
    const Reading reading = load(document, error);
    usable = reading == Reading::Read;
    return reading;
}

// Sets existed and readable as it gets further, so that write can tell a file it could not read
// from one whose content is not settings. A missing file is reported before either is set and
// leaves error alone.
SettingsFile::Reading SettingsFile::load(Document& into, std::string& error) const {
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (status.type() == fs::file_type::not_found) {
        return Reading::Missing;
    }
    into.existed = true;
    // A pipe or a device would block the read or never end: only a plain file is read.
    if (failure) {
        error = describe(0, "cannot be read (" + failure.message() + ")");
    } else if (status.type() == fs::file_type::directory) {
        error = describe(0, "is a folder, not a settings file");
    } else if (status.type() != fs::file_type::regular) {
        error = describe(0, "is not a plain file");
    }
    if (!error.empty()) {
        return Reading::NotSettings;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = describe(0, "cannot be read (" + systemError(errno) + ")");
        return Reading::NotSettings;
    }
    // One byte more than the limit is asked for: a file of exactly 65536 bytes fits, and 65537
    // bytes read show that it is too large without reading the rest.
    std::string content(MOST_BYTES + 1, '\0');
    content.resize(std::fread(&content[0], 1, content.size(), file));
    const bool broken = std::ferror(file) != 0;
    // errno is saved first because fclose may change it.
    const int code = errno;
    std::fclose(file);
    if (broken) {
        error = describe(0, "cannot be read (" + systemError(code) + ")");
        return Reading::NotSettings;
    }
    // From here a failure is about the content, and write may move the file aside; before this
    // point it leaves the file alone.
    into.readable = true;
    if (content.size() > MOST_BYTES) {
        error = describe(0, "is larger than 64 KiB, not a settings file");
        return Reading::NotSettings;
    }
    return parse(content, into, error);
}

// Builds the document anew from content but carries over readable and existed, which describe the
// file and cannot be told from the text. joined gives the same bytes back from the result.
SettingsFile::Reading SettingsFile::parse(const std::string& content, Document& into, std::string& error) const {
    const bool readable = into.readable;
    const bool existed = into.existed;
    into = Document();
    into.readable = readable;
    into.existed = existed;
    std::string section;
    // A byte order mark, as some editors write, stays at the very start
    // whatever is added before the first line.
    into.byteOrderMark = content.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::size_t start = into.byteOrderMark ? 3 : 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // The last turn decides: "a\nb\n" gives two lines and true, "a\nb" gives two lines and
        // false. Lines keep a trailing "\r", so Windows line ends survive a rewrite.
        into.endsWithNewline = end != std::string::npos;
        if (end == std::string::npos) {
            end = content.size();
        }
        into.lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    // The first problem is the one told; the lines after it are still read,
    // so that a write can keep them and change values in place.
    std::string first;
    auto complain = [&first, this](int line, const std::string& why) {
        if (first.empty()) {
            first = describe(line, why);
        }
    };
    for (std::size_t index = 0; index < into.lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        std::string line = into.lines[index];
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Unlike the problems below, this stops the parse at once: content with control characters
        // is not treated as settings, whatever was found before.
        if (!isText(line)) {
            error = describe(number, "not text (control characters)");
            return Reading::NotSettings;
        }
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            // A lone "[" has no closing bracket and gives an empty name, which isKey refuses. "[
            // audio ]" gives "audio".
            const std::string name = line.back() == ']' ? trimmed(line.substr(1, line.size() - 2)) : std::string();
            if (!isKey(name)) {
                // The section stays what it was, so settings under a refused heading are filed
                // under the section before it.
                complain(number, inQuotes(line) + " is not a section (\"[name]\", letters, digits, - _ . only)");
                continue;
            }
            section = name;
            if (std::find(into.sections.begin(), into.sections.end(), section) == into.sections.end()) {
                into.sections.push_back(section);
            }
            continue;
        }
        // The first "=" splits the line, so "a = b = c" is key "a" with the value "b = c". A "#"
        // after the value is part of the value, not a comment.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            complain(number, "not a \"key = value\" line");
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        if (key.empty()) {
            complain(number, "no key before \"=\"");
            continue;
        }
        if (!isKey(key)) {
            complain(number, inQuotes(key) + " is not a key (letters, digits, - _ . only)");
            continue;
        }
        const auto earlier = std::find_if(into.settings.begin(), into.settings.end(), [&](const Setting& setting) {
            return setting.section == section && setting.key == key;
        });
        // A repeated key is a problem but is stored as well, so that apply later changes each of
        // its lines and they agree.
        if (earlier != into.settings.end()) {
            complain(number, inQuotes(key) + " again (first on line " + std::to_string(earlier->line) + ")");
        }
        into.settings.push_back({section, key, trimmed(line.substr(equals + 1)), number});
    }
    if (first.empty()) {
        return Reading::Read;
    }
    error = first;
    // Problems beside at least one setting mean a settings file with mistakes, which write edits
    // in place. Problems and no setting at all, as in a page of prose, mean another kind of file,
    // which write moves aside. An empty file or one of comments has no problem and is Read.
    return into.settings.empty() ? Reading::NotSettings : Reading::Refused;
}

// The pointer leads into document, so the next read or a successful write makes it invalid. The
// top section, before any heading, has the name "".
const SettingsFile::Setting* SettingsFile::entry(const std::string& section, const std::string& key) const {
    if (!usable) {
        return nullptr;
    }
    const auto found = std::find_if(document.settings.begin(), document.settings.end(),
                                    [&](const Setting& setting) { return setting.section == section && setting.key == key; });
    return found != document.settings.end() ? &*found : nullptr;
}

// known is checked against the top section; within a named section just the section's name is
// checked, not its keys. Stops at the first unknown one. A heading with no settings under it is
// not noticed, and a file that was not Read passes, since read has already given its reason.
bool SettingsFile::checkKeys(const std::vector<std::string>& known, std::string& error,
                             const std::vector<std::string>& sections) const {
    auto listed = [](const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& name : names) {
            list += (list.empty() ? "" : ", ") + name;
        }
        return list.empty() ? std::string("none") : list;
    };
    if (!usable) {
        return true;
    }
    for (const Setting& candidate : document.settings) {
        if (!candidate.section.empty()) {
            if (std::find(sections.begin(), sections.end(), candidate.section) == sections.end()) {
                error = describe(candidate.line, "in the unknown section " + inQuotes("[" + candidate.section + "]") +
                                                     " (known: " + listed(sections) + ")");
                return false;
            }
        } else if (std::find(known.begin(), known.end(), candidate.key) == known.end()) {
            error = describe(candidate.line, "unknown key " + inQuotes(candidate.key) + " (known: " + listed(known) + ")");
            return false;
        }
    }
    return true;
}

// The pointer is null for a missing key and points to "" for a key without a value; it lives as
// long as the one from entry.
const std::string* SettingsFile::find(const std::string& key, const std::string& section) const {
    const Setting* found = entry(section, key);
    return found != nullptr ? &found->value : nullptr;
}

// Gives copies in file order, so the result outlasts a later read or write.
std::vector<SettingsFile::Setting> SettingsFile::settingsIn(const std::string& section) const {
    std::vector<Setting> found;
    if (usable) {
        std::copy_if(document.settings.begin(), document.settings.end(), std::back_inserter(found),
                     [&section](const Setting& setting) { return setting.section == section; });
    }
    return found;
}

// A missing key is no error: the result is true and value keeps what the caller put there as the
// default. False comes with a message that names the line.
bool SettingsFile::getBoolean(const std::string& key, bool& value, std::string& error) const {
    const Setting* found = entry(std::string(), key);
    if (found == nullptr) {
        return true;
    }
    if (parseBoolean(found->value, value)) {
        return true;
    }
    const std::string what = found->value.empty() ? key + " has no value" : key + " is " + inQuotes(found->value);
    error = describe(found->line, what + "; it takes true or false (or on/off, yes/no, 1/0)");
    return false;
}

// Holds one change for each section and key: a later one takes the earlier one's place in the
// queue, its new-file flag included. The order matters because textOf adds new keys in it.
void SettingsFile::record(const Change& change) {
    for (Change& earlier : changes) {
        if (earlier.section == change.section && earlier.key == change.key) {
            earlier = change;
            return;
        }
    }
    changes.push_back(change);
}

void SettingsFile::set(const std::string& key, const std::string& value, const std::string& section) {
    record({section, key, value, false});
}

// For defaults worth writing out when the file is first made; textOf skips them for a file that
// exists.
void SettingsFile::setInNewFile(const std::string& key, const std::string& value, const std::string& section) {
    record({section, key, value, true});
}

void SettingsFile::setBoolean(const std::string& key, bool value) { set(key, value ? "true" : "false"); }

// Changes the lines alone. Settings and their line numbers are stale once a line has been added,
// so the caller must parse again before the next change.
void SettingsFile::apply(Document& into, const Change& change) {
    bool found = false;
    for (const Setting& setting : into.settings) {
        if (setting.section != change.section || setting.key != change.key) {
            continue;
        }
        // Everything up to the value stays as the user spaced it.
        std::string& line = into.lines[static_cast<std::size_t>(setting.line - 1)];
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        const std::size_t equals = line.find('=');
        // Finds where the value starts, or the line's end (before a "\r") when there is none.
        // "volume =  5" set to 7 becomes "volume =  7", with both spaces kept.
        std::size_t valueAt = line.find_first_not_of(" \t", equals + 1);
        if (valueAt == std::string::npos || (carriageReturn && valueAt == line.size() - 1)) {
            valueAt = line.size() - (carriageReturn ? 1 : 0);
        }
        std::string before = line.substr(0, valueAt);
        // A blank before "=" and none after it gets one added: "volume =" becomes "volume = 7",
        // while "volume=" becomes "volume=7".
        if (valueAt == equals + 1 && equals > 0 && (line[equals - 1] == ' ' || line[equals - 1] == '\t')) {
            before += ' ';
        }
        line = before + change.value + (carriageReturn ? "\r" : "");
        // The loop goes on, so each line that repeats the key gets the new value.
        found = true;
    }
    if (found) {
        return;
    }
    const std::string added = change.key + " = " + change.value;
    // After the last setting of the section, else after its heading, else
    // for the top section before the first heading; else a new section at
    // the end.
    std::size_t at = std::string::npos;
    for (const Setting& setting : into.settings) {
        if (setting.section == change.section) {
            at = static_cast<std::size_t>(setting.line);
        }
    }
    std::string section;
    // Runs while no place has been found, so a setting found above wins over the headings.
    for (std::size_t index = 0; index < into.lines.size() && at == std::string::npos; ++index) {
        const std::string line = trimmed(into.lines[index].substr(0, into.lines[index].find_last_not_of('\r') + 1));
        if (line.size() < 2 || line[0] != '[' || line.back() != ']') {
            continue;
        }
        const std::string name = trimmed(line.substr(1, line.size() - 2));
        if (change.section.empty()) {
            // Before the blank lines that lead up to the first heading.
            at = index;
            // With the lines "# note", "" and "[a]" the heading is at index 2 and at moves back to
            // 1: the key goes under the note and the blank line stays before the heading.
            while (at > 0 && trimmed(into.lines[at - 1]).find_first_not_of('\r') == std::string::npos) {
                --at;
            }
        } else if (name == change.section) {
            at = index + 1;
        }
    }
    // Without this, a file whose last line had no newline would end without one after the addition
    // as well.
    if (!into.lines.empty() && !into.endsWithNewline) {
        into.endsWithNewline = true;
    }
    if (at != std::string::npos) {
        into.lines.insert(into.lines.begin() + static_cast<long>(at), added);
        return;
    }
    if (!change.section.empty()) {
        // One blank line sets a new section off from what is above it, unless one is there or the
        // file is empty.
        if (!into.lines.empty() && !trimmed(into.lines.back()).empty()) {
            into.lines.push_back(std::string());
        }
        into.lines.push_back("[" + change.section + "]");
    }
    into.lines.push_back(added);
}

// The reverse of parse: a newline goes between lines, and after the last one just when the text
// had it, so an unchanged document comes out byte for byte.
std::string SettingsFile::joined(const Document& document) {
    std::string content = document.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (std::size_t index = 0; index < document.lines.size(); ++index) {
        content += document.lines[index];
        if (index + 1 < document.lines.size() || document.endsWithNewline) {
            content += "\n";
        }
    }
    return content;
}

// Works on its own copy, so the caller's document stays as it was.
std::string SettingsFile::textOf(Document into) const {
    if (into.lines.empty()) {
        std::size_t start = 0;
        while (start < heading.size()) {
            std::size_t end = heading.find('\n', start);
            if (end == std::string::npos) {
                end = heading.size();
            }
            // A document without lines starts with the heading as comments. Trimming turns an
            // empty heading line into "#" without a trailing space.
            into.lines.push_back(trimmed("# " + heading.substr(start, end - start)));
            start = end + 1;
        }
    }
    const bool anew = !into.existed;
    for (const Change& change : changes) {
        if (change.inNewFileOnly && !anew) {
            continue;
        }
        apply(into, change);
        // Line numbers move with what was added: read the lines again.
        std::string ignored;
        parse(joined(into), into, ignored);
    }
    return joined(into);
}

// Shows what the changes make of the file as last read; write starts from the file as it is on
// disk, so the two can differ.
std::string SettingsFile::text() const { return textOf(document); }

// On failure the settings file keeps its content, and error says why; at most it has been moved
// aside, which note records. Once the rename is done, the result is true.
bool SettingsFile::write(std::string& error) {
    note.clear();
    fs::path file;
    std::string why;
    if (!fileBehindLinks(path, file, why)) {
        error = describe(0, why);
        return false;
    }
    // What lies behind a link belongs to a place the user chose, so its missing folder is not made
    // and its unfit content is not moved aside.
    const bool behindLink = file != fs::path(path);
    std::error_code failure;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (behindLink && !fs::is_directory(folder, failure)) {
        error = describe(0, "is a link to " + file.string() + ", whose folder does not exist");
        return false;
    }
    // A folder that is already there is not an error for create_directories.
    fs::create_directories(folder, failure);
    if (failure) {
        error = describe(0, "the folder " + folder.string() + " cannot be made (" + failure.message() + ")");
        return false;
    }

    // The file as it is now: the user may have edited it since it was read.
    Document current;
    const Reading reading = load(current, why);
    // Missing, Read and Refused all go on: a file with mistakes keeps its faulty lines and gets
    // the changes among them.
    if (reading == Reading::NotSettings) {
        if (!current.readable) {
            error = why;
            return false;
        }
        if (behindLink) {
            error = why + "; the file it links to, " + file.string() + ", is left as it is";
            return false;
        }
        const std::string aside = freeNameBeside(path);
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            error = describe(0, "is not a settings file and cannot be moved aside (" + systemError(errno) + ")");
            return false;
        }
        // Set as soon as the file has been moved, so the caller can tell the user where it went
        // even if a later step fails.
        note = why + "; it was moved to " + aside;
        current = Document();
    }

    removeStaleTemporaries(folder, file.filename().string());
    // The temporary lies in the target's own folder because rename works within one file system.
    // The process id in the name lets removeStaleTemporaries know whether its writer still runs.
    std::string temporary =
        (folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkstemp replaces the X's in the string itself, so temporary holds the real name afterwards.
    // The file starts out readable by its owner alone, and stays so when there is no old file to
    // copy the mode from.
    const int descriptor = ::mkstemp(&temporary[0]);
    if (descriptor < 0) {
        error = describe(0, "cannot write in " + folder.string() + " (" + systemError(errno) + ")");
        return false;
    }
    // A file replaced keeps who may read it.
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0) {
        ::fchmod(descriptor, existing.st_mode & 07777);
    }
    const std::string content = textOf(current);
    why = writeAll(descriptor, content);
    // The content must be on disk before the rename: otherwise a power cut could leave the new
    // name on an empty or partial file, with the old one gone.
    if (why.empty() && ::fsync(descriptor) != 0) {
        why = systemError(errno);
    }
    // close runs even after a failure, to give the descriptor back, and can report a write error
    // of its own; the first reason is the one kept.
    if (::close(descriptor) != 0 && why.empty()) {
        why = systemError(errno);
    }
    if (!why.empty()) {
        // The rename is tried just when everything before it worked. It swaps the file in one
        // step, so another program opening the path finds the old content or the new, not a
        // mixture.
        why = "cannot write " + temporary + " (" + why + ")";
    } else if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        why = "cannot be replaced (" + systemError(errno) + ")";
    }
    if (!why.empty()) {
        ::unlink(temporary.c_str());
        error = describe(0, why);
        return false;
    }
    syncFolder(folder);
    std::string ignored;
    // The lookups now answer from what was written, without another read. If faulty lines were
    // kept, usable turns false and they find nothing, as after a Refused read.
    document = Document();
    usable = parse(content, document, ignored) == Reading::Read;
    return true;
}

}  // namespace qv
