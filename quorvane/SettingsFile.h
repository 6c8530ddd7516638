#ifndef QV_SETTINGS_FILE_H
#define QV_SETTINGS_FILE_H

#include <string>
#include <vector>

namespace qv {

/// A small text file of a program's settings, one "key = value" a line,
/// grouped under "[section]" lines; the keys before the first section are
/// the top section, named "". Blank lines and lines starting with # or ; are
/// comments. The program names the file and the keys it knows.
///
/// The file is the user's as much as the program's: reading refuses what it
/// cannot understand, naming the line, and writing changes only the values
/// set, in place, keeping every other line as it was. A file that is not a
/// settings file at all is never written over: it is moved aside first.
class SettingsFile {
public:
    /// How a read went: done, no file, a settings file with a line that
    /// cannot be understood, or something that is not a settings file at
    /// all (not text, too big, not a plain file, unreadable, no "key = value"
    /// line in it).
    enum class Reading { Read, Missing, Refused, NotSettings };

    /// One "key = value" line as read.
    struct Setting {
        std::string section;  ///< "" for the keys before the first "[section]" line
        std::string key;      ///< the text before "=", without the spaces around it
        std::string value;    ///< the text after "=", without the spaces around it
        int line = 0;         ///< 1 for the first line of the file
    };

    /// The settings kept in the file at path.
    explicit SettingsFile(std::string path);
    /// The file's path.
    const std::string& getPath() const { return path; }

    /// Missing: no file there, which is no error. Refused and NotSettings:
    /// no setting is found and error names the file and, for a line it
    /// cannot understand, the line: "/home/ann/.config/x/settings.ini line 3:
    /// not a \"key = value\" line".
    Reading read(std::string& error);

    /// The first key of the top section that is not among known is refused
    /// by its line; so is a section not among sections.
    bool checkKeys(const std::vector<std::string>& known, std::string& error,
                   const std::vector<std::string>& sections = {}) const;
    /// The value read for key in section, null when there is none.
    const std::string* find(const std::string& key, const std::string& section = std::string()) const;
    /// Every setting read in section, in the file's order.
    std::vector<Setting> settingsIn(const std::string& section) const;
    /// The key's boolean into value, left as it was when the key is absent;
    /// false, naming the line, when the text is not a boolean.
    bool getBoolean(const std::string& key, bool& value, std::string& error) const;
    /// "PATH line N: why", or "PATH: why" for line 0: messages in the
    /// file's own words.
    std::string describe(int line, const std::string& why) const;

    /// Replaces the key's value where it stands, or adds the key after the
    /// others of its section (the section after the others when it is new).
    void set(const std::string& key, const std::string& value, const std::string& section = std::string());
    /// As set, but only into a file written anew (none was there, or what
    /// was there was moved aside); a file kept keeps its own value or none.
    void setInNewFile(const std::string& key, const std::string& value, const std::string& section = std::string());
    /// Written "true" or "false".
    void setBoolean(const std::string& key, bool value);
    /// Comment lines, "# " before each line, that open a file written anew.
    void setHeading(const std::string& heading) { this->heading = heading; }
    /// What the file read becomes with the values set.
    std::string text() const;

    /// Reads the file as it is now, sets the values set here in it and puts
    /// it back: a temporary file in the file's folder (made when missing),
    /// flushed to the disk, then renamed over the file, so a crash leaves the
    /// old file or the new one. A link is followed to the file it names,
    /// which is replaced with its mode kept. A file that is not a settings
    /// file is first moved aside to "<path>.bad" (getNote() says so), unless
    /// it is behind a link: then nothing is written. False, with the reason,
    /// when the file stays as it was.
    bool write(std::string& error);
    /// After a write: a line for the log about what else was done, "" for
    /// nothing.
    const std::string& getNote() const { return note; }

private:
    // The file line for line, as the user wrote it.
    struct Document {
        std::vector<std::string> lines;  // without '\n'; a '\r' before it stays
        bool endsWithNewline = true;
        bool byteOrderMark = false;  // kept before the first line, not part of it
        bool readable = false;  // a plain file whose bytes were read
        bool existed = false;   // something was there to read
        std::vector<Setting> settings;
        std::vector<std::string> sections;  // in the order they first appear
    };
    struct Change {
        std::string section;
        std::string key;
        std::string value;
        bool inNewFileOnly = false;
    };

    void record(const Change& change);
    Reading load(Document& document, std::string& error) const;
    Reading parse(const std::string& content, Document& document, std::string& error) const;
    const Setting* entry(const std::string& section, const std::string& key) const;
    static void apply(Document& document, const Change& change);
    static std::string joined(const Document& document);
    std::string textOf(Document document) const;

    std::string path;
    std::string heading;
    std::string note;
    Document document;
    bool usable = false;  // what was read can be looked up
    std::vector<Change> changes;
};

/// true/false, on/off, yes/no, 1/0 in any case; false when text is none of these.
bool parseBoolean(const std::string& text, bool& value);

}  // namespace qv

#endif
