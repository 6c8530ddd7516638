#include <quorvane/DesktopControls.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <quorvane/AudioDevice.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string& screenshotPrefix() {
    static std::string prefix = "quorvane";
    return prefix;
}

// A dangling link counts as taken: saving through it would write elsewhere.
bool taken(const fs::path& path) {
    std::error_code unknown;
    return fs::exists(fs::symlink_status(path, unknown));
}

// SFML writes a PNG through a stream whose failures it never checks (a full
// disk leaves an empty file and "saved"): the picture is encoded here, in
// memory, and written with every call checked.
class BitWriter {
public:
    explicit BitWriter(std::string& output) : out(output) {}
    // The low count bits of value, first bit first.
    void bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i) {
            pending |= ((value >> i) & 1u) << filled;
            if (++filled == 8) {
                out += static_cast<char>(pending);
                pending = 0;
                filled = 0;
            }
        }
    }
    // A Huffman code, its first bit the highest.
    void code(unsigned value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            bits((value >> i) & 1u, 1);
        }
    }
    void end() {
        if (filled > 0) {
            out += static_cast<char>(pending);
        }
    }

private:
    std::string& out;
    unsigned pending = 0;
    int filled = 0;
};

// A literal or length symbol in the fixed Huffman code.
void fixedSymbol(BitWriter& bits, unsigned symbol) {
    if (symbol < 144) {
        bits.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.code(symbol - 256, 7);
    } else {
        bits.code(0xc0 + symbol - 280, 8);
    }
}

// One fixed-code deflate block: greedy matches found through a table of
// where each three bytes were last seen. Screens of cells repeat a lot.
std::string deflate(const std::string& data) {
    static const unsigned short lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned char lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const unsigned short distanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                  33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                  1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
    static const unsigned char distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    constexpr std::size_t WINDOW = 32768;
    constexpr std::size_t LONGEST = 258;
    std::string out;
    BitWriter bits(out);
    bits.bits(1, 1);  // the last block
    bits.bits(1, 2);  // fixed codes
    std::vector<long> seen(1 << 16, -1);
    const auto hash = [&data](std::size_t at) {
        const auto byte = [&data](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(data[i])); };
        return ((byte(at) << 10) ^ (byte(at + 1) << 5) ^ byte(at + 2)) & 0xffffu;
    };
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t length = 0;
        std::size_t distance = 0;
        if (at + 3 <= data.size()) {
            const unsigned h = hash(at);
            const long earlier = seen[h];
            seen[h] = static_cast<long>(at);
            if (earlier >= 0 && at - static_cast<std::size_t>(earlier) <= WINDOW) {
                const std::size_t from = static_cast<std::size_t>(earlier);
                while (length < LONGEST && at + length < data.size() && data[from + length] == data[at + length]) {
                    ++length;
                }
                distance = at - from;
            }
        }
        if (length < 3) {
            fixedSymbol(bits, static_cast<unsigned char>(data[at]));
            ++at;
            continue;
        }
        int l = 28;
        while (lengthBase[l] > length) {
            --l;
        }
        fixedSymbol(bits, 257 + static_cast<unsigned>(l));
        bits.bits(static_cast<unsigned>(length - lengthBase[l]), lengthExtra[l]);
        int d = 29;
        while (distanceBase[d] > distance) {
            --d;
        }
        bits.code(static_cast<unsigned>(d), 5);
        bits.bits(static_cast<unsigned>(distance - distanceBase[d]), distanceExtra[d]);
        for (std::size_t next = at + 1; next < at + length && next + 3 <= data.size(); ++next) {
            seen[hash(next)] = static_cast<long>(next);
        }
        at += length;
    }
    fixedSymbol(bits, 256);
    bits.end();
    return out;
}

void bigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xffu);
    }
}

std::uint32_t crc32(const std::string& data, std::size_t from) {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> entries(256);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

void chunk(std::string& png, const char* type, const std::string& data) {
    bigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png += type;
    png += data;
    bigEndian(png, crc32(png, typeAt));
}

// The picture as an 8-bit RGB PNG, without its alpha: a screen is opaque.
std::string encodePng(const sf::Image& picture) {
    const sf::Vector2u size = picture.getSize();
    const std::uint8_t* pixels = picture.getPixelsPtr();
    std::string rows;
    rows.reserve(static_cast<std::size_t>(size.y) * (size.x * 3 + 1));
    for (unsigned y = 0; y < size.y; ++y) {
        rows += '\0';  // no filter
        for (unsigned x = 0; x < size.x; ++x) {
            const std::uint8_t* pixel = pixels + (static_cast<std::size_t>(y) * size.x + x) * 4;
            rows.append(reinterpret_cast<const char*>(pixel), 3);
        }
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : rows) {
        a = (a + static_cast<unsigned char>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    std::string zlib = "\x78\x01";
    zlib += deflate(rows);
    bigEndian(zlib, (b << 16) | a);
    std::string header;
    bigEndian(header, size.x);
    bigEndian(header, size.y);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", std::string());
    return png;
}

// Writes all of data to a new file at path: 0, or the errno of the call
// that failed, and then no file of it is left.
int writeNewFile(const fs::path& path, const std::string& data) {
    // "Exclusive": never over a file that appeared meanwhile.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return errno;
    }
    std::size_t done = 0;
    int reason = 0;
    while (done < data.size() && reason == 0) {
        const ssize_t written = ::write(file, data.data() + done, data.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0) {
            reason = ENOSPC;
        } else if (errno != EINTR) {
            reason = errno;
        }
    }
    if (::close(file) != 0 && reason == 0) {
        reason = errno;
    }
    if (reason != 0) {
        ::unlink(path.c_str());
    }
    return reason;
}

}  // namespace

DesktopControls::DesktopControls(InputSource& innerSource) : FilteringInputSource(innerSource) {}

void DesktopControls::setScreenshotPrefix(const std::string& prefix) { screenshotPrefix() = prefix; }

const std::string& DesktopControls::getScreenshotPrefix() { return screenshotPrefix(); }

namespace {

bool listed(const std::vector<sf::Keyboard::Key>& keys, sf::Keyboard::Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void DesktopControls::bindKeys(std::vector<sf::Keyboard::Key> fullscreen, std::vector<sf::Keyboard::Key> screenshot,
                               std::vector<sf::Keyboard::Key> mute) {
    if (!fullscreen.empty()) {
        fullscreenList = std::move(fullscreen);
    }
    if (!screenshot.empty()) {
        screenshotList = std::move(screenshot);
    }
    if (!mute.empty()) {
        muteList = std::move(mute);
    }
}

bool DesktopControls::isDesktopKey(sf::Keyboard::Key key) const {
    return (fullscreenKeys && listed(fullscreenList, key)) || (screenshotKey && listed(screenshotList, key)) ||
           (muteKey && listed(muteList, key));
}

bool DesktopControls::isKeyPressed(sf::Keyboard::Key key) {
    return !isDesktopKey(key) && hidden.count(key) == 0 && inner.isKeyPressed(key);
}

bool DesktopControls::take(const sf::Event& event) {
    if (event.type == sf::Event::LostFocus) {
        // The keys go up before the loss is heard, as they would if the
        // player had let go first.
        releaseHeldKeys();
        lossUntold = !focusPause;
        if (focusPause) {
            give(event);
        }
        return true;
    }
    if (event.type == sf::Event::GainedFocus) {
        // The game hears the focus come back only when it heard it go.
        const bool untold = lossUntold;
        lossUntold = false;
        return untold;
    }
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased) {
        return false;
    }
    const sf::Keyboard::Key key = event.key.code;
    if (event.type == sf::Event::KeyReleased) {
        if (isDesktopKey(key) || hidden.erase(key) != 0) {
            return true;
        }
        down.erase(key);
        return false;
    }
    if (fullscreenKeys && (listed(fullscreenList, key) || (key == sf::Keyboard::Enter && event.key.alt))) {
        // Enter here is the switch's: the game must not start or go on with it.
        if (key == sf::Keyboard::Enter && !listed(fullscreenList, key)) {
            hidden.insert(key);
        }
        switchFullscreen();
        return true;
    }
    if (screenshotKey && listed(screenshotList, key)) {
        requestScreenshot();
        return true;
    }
    if (muteKey && listed(muteList, key)) {
        switchSound();
        return true;
    }
    hidden.erase(key);
    down[key] = inner.positionOf(event);
    return false;
}

void DesktopControls::switchFullscreen() {
    GraphicsManager& graphics = GraphicsManager::instance();
    const bool on = !graphics.isFullscreen();
    if (graphics.setFullscreen(on) != 0) {
        return;
    }
    LogManager::instance().write("%s", on ? "Fullscreen on" : "Fullscreen off");
    // The new window never saw these keys go down, and its held-key reading
    // would keep them down until released: the game hears them go up now.
    releaseHeldKeys();
    changed();
}

void DesktopControls::releaseHeldKeys() {
    for (const auto& [key, position] : down) {
        sf::Event release{};
        release.type = sf::Event::KeyReleased;
        release.key.code = key;
        give(release, position);
        hidden.insert(key);
    }
    down.clear();
}

void DesktopControls::changed() {
    if (changeListener) {
        changeListener();
    }
}

void DesktopControls::switchSound() {
    // The whole mix: what plays goes on playing, unheard. Without a sound
    // device the switch is still kept, for the settings.
    const bool muted = AudioDevice::isMuted();
    AudioDevice::setMuted(!muted);
    LogManager::instance().write("%s", muted ? "Sound on" : "Sound off");
    changed();
}

void DesktopControls::requestScreenshot() {
    // The picture of this very frame, as the player sees it, just before it is shown.
    GraphicsManager::instance().requestCapture([](const sf::Image& picture) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::error_code unknown;
        fs::path working = fs::current_path(unknown);
        if (working.empty()) {
            working = ".";
        }
        const fs::path folder = screenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), working);
        saveScreenshot(picture, unusedScreenshotPath(folder, screenshotFileName(screenshotPrefix(), local)));
    });
}

std::string screenshotFileName(const std::string& prefix, const std::tm& localTime) {
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime) == 0) {
        stamp[0] = '\0';
    }
    return prefix + "-" + stamp + ".png";
}

fs::path screenshotFolder(const char* xdgPicturesDir, const char* home, const fs::path& workingFolder) {
    std::error_code unknown;
    if (xdgPicturesDir != nullptr && *xdgPicturesDir != '\0' && fs::is_directory(xdgPicturesDir, unknown)) {
        return fs::path(xdgPicturesDir);
    }
    if (home != nullptr && *home != '\0') {
        const fs::path pictures = fs::path(home) / "Pictures";
        if (fs::is_directory(pictures, unknown)) {
            return pictures;
        }
    }
    return workingFolder;
}

fs::path unusedScreenshotPath(const fs::path& folder, const std::string& name) {
    const fs::path first = folder / name;
    if (!taken(first)) {
        return first;
    }
    const std::string stem = fs::path(name).stem().string();
    const std::string extension = fs::path(name).extension().string();
    // Ends: only so many files can be there.
    for (int counter = 2;; ++counter) {
        const fs::path candidate = folder / (stem + "-" + std::to_string(counter) + extension);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

bool saveScreenshot(const sf::Image& picture, const fs::path& path) {
    std::string reason;
    if (picture.getSize().x == 0 || picture.getSize().y == 0) {
        reason = "the picture is empty";
    } else if (const int failure = writeNewFile(path, encodePng(picture))) {
        reason = std::strerror(failure);
    }
    LogManager& log = LogManager::instance();
    if (!reason.empty()) {
        // The player asked for it: without a log, the terminal hears why not.
        if (!log.isStarted()) {
            std::fprintf(stderr, "Screenshot could not be saved to %s: %s\n", path.c_str(), reason.c_str());
        }
        log.write("Screenshot could not be saved to %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    log.write("Screenshot saved to %s", path.c_str());
    return true;
}

}  // namespace qv
