#include <quorvane/SettingsFile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; anything this big is something else.
constexpr std::size_t MOST_BYTES = 64 * 1024;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isKey(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    });
}

bool isText(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

// Quoted for a message, cut short: a line may be long.
std::string quoted(const std::string& text) {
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
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A file that is a link (settings kept with other dotfiles) is replaced
// where the link points, so that the link stays.
fs::path fileBehindLinks(const fs::path& file) {
    std::error_code unknown;
    if (!fs::is_symlink(file, unknown)) {
        return file;
    }
    const fs::path target = fs::read_symlink(file, unknown);
    if (unknown || target.empty()) {
        return file;
    }
    return target.is_absolute() ? target : file.parent_path() / target;
}

}  // namespace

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

std::string SettingsFile::problem(int line, const std::string& why) const {
    return path + (line > 0 ? " line " + std::to_string(line) + ": " : std::string(": ")) + why;
}

SettingsFile::Reading SettingsFile::read(std::string& error) {
    entries.clear();
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (status.type() == fs::file_type::not_found) {
        return Reading::Missing;
    }
    // A pipe or a device would block the read or never end: only a plain file is read.
    if (failure) {
        error = problem(0, "cannot be read (" + failure.message() + ")");
    } else if (status.type() == fs::file_type::directory) {
        error = problem(0, "is a folder, not a settings file");
    } else if (status.type() != fs::file_type::regular) {
        error = problem(0, "is not a plain file");
    }
    if (!error.empty()) {
        return Reading::Refused;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = problem(0, "cannot be read (" + systemError(errno) + ")");
        return Reading::Refused;
    }
    std::string content(MOST_BYTES + 1, '\0');
    content.resize(std::fread(&content[0], 1, content.size(), file));
    const bool broken = std::ferror(file) != 0;
    const int code = errno;
    std::fclose(file);
    if (broken) {
        error = problem(0, "cannot be read (" + systemError(code) + ")");
        return Reading::Refused;
    }
    if (content.size() > MOST_BYTES) {
        error = problem(0, "is larger than 64 KiB, not a settings file");
        return Reading::Refused;
    }
    if (!parse(content, error)) {
        entries.clear();
        return Reading::Refused;
    }
    return Reading::Read;
}

bool SettingsFile::parse(const std::string& content, std::string& error) {
    // A byte order mark, as some editors write.
    std::size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (start < content.size()) {
        ++number;
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!isText(line)) {
            error = problem(number, "not text (control characters)");
            return false;
        }
        line = trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = problem(number, "not a \"key = value\" line");
            return false;
        }
        const std::string key = trimmed(line.substr(0, equals));
        if (key.empty()) {
            error = problem(number, "no key before \"=\"");
            return false;
        }
        if (!isKey(key)) {
            error = problem(number, quoted(key) + " is not a key (letters, digits, - _ . only)");
            return false;
        }
        if (const Entry* first = entry(key)) {
            error = problem(number, quoted(key) + " again (first on line " + std::to_string(first->line) + ")");
            return false;
        }
        entries.push_back({key, trimmed(line.substr(equals + 1)), number});
    }
    return true;
}

const SettingsFile::Entry* SettingsFile::entry(const std::string& key) const {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&key](const Entry& candidate) { return candidate.key == key; });
    return found != entries.end() ? &*found : nullptr;
}

bool SettingsFile::checkKeys(const std::vector<std::string>& known, std::string& error) const {
    for (const Entry& candidate : entries) {
        if (std::find(known.begin(), known.end(), candidate.key) == known.end()) {
            std::string names;
            for (const std::string& name : known) {
                names += (names.empty() ? "" : ", ") + name;
            }
            error = problem(candidate.line, "unknown key " + quoted(candidate.key) + " (known: " + names + ")");
            return false;
        }
    }
    return true;
}

const std::string* SettingsFile::find(const std::string& key) const {
    const Entry* found = entry(key);
    return found != nullptr ? &found->value : nullptr;
}

bool SettingsFile::getBoolean(const std::string& key, bool& value, std::string& error) const {
    const Entry* found = entry(key);
    if (found == nullptr) {
        return true;
    }
    if (parseBoolean(found->value, value)) {
        return true;
    }
    const std::string what = found->value.empty() ? key + " has no value" : key + " is " + quoted(found->value);
    error = problem(found->line, what + "; it takes true or false (or on/off, yes/no, 1/0)");
    return false;
}

void SettingsFile::set(const std::string& key, const std::string& value) {
    for (Entry& candidate : entries) {
        if (candidate.key == key) {
            candidate.value = value;
            return;
        }
    }
    entries.push_back({key, value, 0});
}

void SettingsFile::setBoolean(const std::string& key, bool value) { set(key, value ? "true" : "false"); }

std::string SettingsFile::text() const {
    std::string content;
    std::size_t start = 0;
    while (start < heading.size()) {
        std::size_t end = heading.find('\n', start);
        if (end == std::string::npos) {
            end = heading.size();
        }
        content += trimmed("# " + heading.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    for (const Entry& setting : entries) {
        content += setting.key + " = " + setting.value + "\n";
    }
    return content;
}

bool SettingsFile::write(std::string& error) const {
    const fs::path file = fileBehindLinks(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = problem(0, "the folder " + folder.string() + " cannot be made (" + failure.message() + ")");
        return false;
    }
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(&temporary[0]);
    if (descriptor < 0) {
        error = problem(0, "cannot write in " + folder.string() + " (" + systemError(errno) + ")");
        return false;
    }
    std::string why = writeAll(descriptor, text());
    if (why.empty() && ::fsync(descriptor) != 0) {
        why = systemError(errno);
    }
    if (::close(descriptor) != 0 && why.empty()) {
        why = systemError(errno);
    }
    if (!why.empty()) {
        why = "cannot write " + temporary + " (" + why + ")";
    } else if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        why = "cannot be replaced (" + systemError(errno) + ")";
    }
    if (!why.empty()) {
        ::unlink(temporary.c_str());
        error = problem(0, why);
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace qv
