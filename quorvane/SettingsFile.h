#ifndef QV_SETTINGS_FILE_H
#define QV_SETTINGS_FILE_H

#include <string>
#include <vector>

namespace qv {

/// A small text file of a program's settings, one "key = value" a line;
/// blank lines and lines starting with # are skipped. The program names the
/// file and the keys it knows. Reading refuses what it cannot understand,
/// naming the line; writing replaces the file whole or leaves it as it was.
class SettingsFile {
public:
    /// How a read went: done, no file, or a file that could not be used.
    enum class Reading { Read, Missing, Refused };

    /// The settings kept in the file at path.
    explicit SettingsFile(std::string path);
    /// The file's path.
    const std::string& getPath() const { return path; }

    /// Missing: no file there, which is no error. Refused: nothing is kept
    /// and error names the file and, for a line it cannot understand, the
    /// line: "/home/ann/.config/x/settings.ini line 3: not a \"key = value\" line".
    Reading read(std::string& error);

    /// The first key read that is not among known is refused by its line.
    bool checkKeys(const std::vector<std::string>& known, std::string& error) const;
    /// The value read for key, null when there is none.
    const std::string* find(const std::string& key) const;
    /// The key's boolean into value, left as it was when the key is absent;
    /// false, naming the line, when the text is not a boolean.
    bool getBoolean(const std::string& key, bool& value, std::string& error) const;

    /// Replaces the key's value, or adds it after the others.
    void set(const std::string& key, const std::string& value);
    /// Written "true" or "false".
    void setBoolean(const std::string& key, bool value);
    /// Comment lines written above the settings, "# " before each line.
    void setHeading(const std::string& heading) { this->heading = heading; }
    /// What write puts in the file.
    std::string text() const;

    /// A temporary file in the file's folder (made when missing), flushed to
    /// the disk, then renamed over the file: a crash leaves the old file or
    /// the new one. False, with the reason, when the file stays as it was.
    bool write(std::string& error) const;

private:
    struct Entry {
        std::string key;
        std::string value;
        int line = 0;  // 0 for one set, not read
    };

    bool parse(const std::string& content, std::string& error);
    const Entry* entry(const std::string& key) const;
    // "PATH line N: why", or "PATH: why" for no line.
    std::string problem(int line, const std::string& why) const;

    std::string path;
    std::string heading;
    std::vector<Entry> entries;
};

/// true/false, on/off, yes/no, 1/0 in any case; false when text is none of these.
bool parseBoolean(const std::string& text, bool& value);

}  // namespace qv

#endif
