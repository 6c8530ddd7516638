/*
 * Passes an inner source's events and key states on unchanged while writing them, with the random
 * seeds, to a recording file. After open has claimed the file and written the header and starting
 * seed, pollEvent, isKeyPressed and the seed listener add lines to pending. These go out when
 * pollEvent sees a new frame number, and finish adds the end line. The first failure stops the
 * recording, but input still reaches the game.
 */
#include <quorvane/RecordingInputSource.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <quorvane/GameManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/Random.h>

namespace qv {

RecordingInputSource::RecordingInputSource(InputSource& source) : inner(source) {}

RecordingInputSource::~RecordingInputSource() { closeFile(); }

void RecordingInputSource::closeFile() {
    if (file >= 0) {
        ::close(file);
        file = -1;
        // The listener captures this object, so it must not outlive it or the open file.
        Random::instance().setSeedListener(nullptr);
    }
}

bool RecordingInputSource::open(const std::string& filePath, std::string& error, const std::string& notThisFile) {
    closeFile();
    path = filePath;
    pending.clear();
    failure.clear();
    lastFrame = -1;
    const auto refuse = [&](const std::string& why) {
        error = path + ": " + why;
        closeFile();
        return false;
    };
    // Not emptied before it is known to be ours: it may be a log.
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) {
        return refuse(std::string("cannot write: ") + std::strerror(errno));
    }
    // Device and inode identify the log even through a link or another path. This comes before
    // flock because a lock belongs to one opening of the file: the game's own locked log would
    // otherwise be reported as another game's.
    struct stat mine {};
    struct stat other {};
    if (!notThisFile.empty() && ::fstat(file, &mine) == 0 && ::stat(notThisFile.c_str(), &other) == 0 &&
        mine.st_dev == other.st_dev && mine.st_ino == other.st_ino) {
        return refuse("it is the game's own log (" + notThisFile + ")");
    }
    // Only EWOULDBLOCK means someone holds the file; with any other failure, such as a file system
    // without locks, the recording goes on unlocked.
    if (::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return refuse("the file is in use by another game running now (its log or its recording)");
    }
    if (::ftruncate(file, 0) != 0 && errno != EINVAL) {
        // EINVAL: not a regular file (a terminal, /dev/null), nothing to empty.
        return refuse(std::string("cannot write: ") + std::strerror(errno));
    }
    // The seed the game's numbers come from, and every one it chooses
    // later: a replay draws the same numbers.
    Random& random = Random::instance();
    pending = std::string(InputRecording::HEADER) + "\n" + InputRecording::startSeedLine(random.getSeed()) + "\n";
    // Written at once, so a full disk refuses the recording here instead of failing it during
    // play.
    if (const int reason = writePending()) {
        return refuse(std::string("cannot write: ") + std::strerror(reason));
    }
    random.setSeedListener([this](std::uint64_t seed) {
        // A seed is stamped with the game's current frame, not lastFrame, since it may be chosen
        // before the first poll of that frame.
        if (file >= 0 && failure.empty()) {
            pending += InputRecording::lineFor(RecordedSeed{GameManager::instance().getFrameCount(), seed}) + "\n";
        }
    });
    return true;
}

// Keeps the first reason only, so onFailure is told once for each open. A non-empty failure is
// also what makes record and writeFrame do nothing.
void RecordingInputSource::fail(const std::string& why) {
    if (!failure.empty()) {
        return;
    }
    failure = path + ": " + why;
    pending.clear();
    if (onFailure) {
        onFailure(failure);
    }
}

void RecordingInputSource::failFull() {
    // No replay reads past this.
    fail("the recording is full (" + std::to_string(InputRecording::MAX_FRAMES) +
         " frames, a day of play): the rest of the game is not recorded");
}

// Returns 0 or an errno value. A write may take only part: if 60 of 100 bytes go out, the next
// call starts at byte 60. On failure pending is left as it was, and fail clears it.
int RecordingInputSource::writePending() {
    std::size_t done = 0;
    while (done < pending.size()) {
        const ssize_t written = ::write(file, pending.data() + done, pending.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // The reason is this call's, read before anything else runs; a
            // write that takes nothing without one is a full device.
            return written < 0 ? errno : ENOSPC;
        }
        done += static_cast<std::size_t>(written);
    }
    pending.clear();
    return 0;
}

// Must run before lastFrame moves on, because the failure message names the frame whose lines were
// being written.
void RecordingInputSource::writeFrame() {
    if (pending.empty() || file < 0 || !failure.empty()) {
        return;
    }
    if (const int reason = writePending()) {
        fail("the recording could not be written from frame " + std::to_string(lastFrame) +
             " on: " + std::strerror(reason));
    }
}

bool RecordingInputSource::finish(int frames, std::string& error) {
    if (file < 0) {
        error = path + ": the recording was not open";
        return false;
    }
    if (frames > InputRecording::MAX_FRAMES) {
        failFull();
    }
    if (failure.empty()) {
        pending += "end " + std::to_string(frames) + "\n";
        // This may itself set failure, which is why it is tested again below.
        writeFrame();
    }
    // close can report a write error that was held back until now. The descriptor is given up
    // either way, so it is never closed twice.
    if (::close(file) != 0 && failure.empty()) {
        fail(std::string("the recording could not be written whole: ") + std::strerror(errno));
    }
    file = -1;
    Random::instance().setSeedListener(nullptr);
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    return true;
}

void RecordingInputSource::record(KeyCode key, RecordedInput::Action action, KeyCode position) {
    if (file < 0 || !failure.empty()) {
        return;
    }
    RecordedInput input;
    input.frame = lastFrame;
    input.key = key;
    input.action = action;
    // The position is left out when it equals the key, which keeps the common line short.
    if (position != key && !input.isWindows()) {
        input.position = position;
    }
    pending += InputRecording::lineFor(input);
    pending += '\n';
}

bool RecordingInputSource::pollEvent(sf::Event& event) {
    const int frame = GameManager::instance().getFrameCount();
    if (frame != lastFrame) {
        // A new frame: the last one's lines go out now.
        writeFrame();
        lastFrame = frame;
        if (frame >= InputRecording::MAX_FRAMES && file >= 0) {
            failFull();
        }
    }
    if (!inner.pollEvent(event)) {
        return false;
    }
    switch (event.type) {
        case sf::Event::KeyPressed:
            record(InputManager::toKeyCode(event.key.code), RecordedInput::Action::Pressed, inner.positionOf(event));
            break;
        case sf::Event::KeyReleased:
            record(InputManager::toKeyCode(event.key.code), RecordedInput::Action::Released, inner.positionOf(event));
            break;
        case sf::Event::Closed:
            record(KeyCode::UndefinedKey, RecordedInput::Action::Closed);
            break;
        case sf::Event::LostFocus:
            record(KeyCode::UndefinedKey, RecordedInput::Action::FocusLost);
            break;
        case sf::Event::GainedFocus:
            record(KeyCode::UndefinedKey, RecordedInput::Action::FocusGained);
            break;
        // Other events reach the game but leave no line.
        default:
            break;
    }
    return true;
}

bool RecordingInputSource::isKeyPressed(sf::Keyboard::Key key) {
    const bool pressed = inner.isKeyPressed(key);
    const KeyCode code = InputManager::toKeyCode(key);
    // The offset of one gives a code of -1 slot 0.
    bool& was = held[static_cast<int>(code) + 1];
    // Only changes are recorded: from false, polls of true, true, false give two lines, Held and
    // NotHeld.
    if (pressed != was) {
        was = pressed;
        record(code, pressed ? RecordedInput::Action::Held : RecordedInput::Action::NotHeld,
               inner.heldPositionOf(key));
    }
    return pressed;
}

}  // namespace qv
