#include <quorvane/RecordingInputSource.h>

#include <cerrno>
#include <cstring>

#include <quorvane/GameManager.h>
#include <quorvane/InputManager.h>

namespace qv {

RecordingInputSource::RecordingInputSource(InputSource& source) : inner(source) {}

RecordingInputSource::~RecordingInputSource() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

bool RecordingInputSource::open(const std::string& filePath, std::string& error) {
    path = filePath;
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    std::fprintf(file, "%s\n", InputRecording::HEADER);
    if (std::fflush(file) != 0) {
        error = path + ": cannot write: " + std::strerror(errno);
        std::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

bool RecordingInputSource::finish(int frames, std::string& error) {
    if (file == nullptr) {
        error = path + ": the recording was not open";
        return false;
    }
    std::fprintf(file, "end %d\n", frames);
    const bool failed = std::ferror(file) != 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (failed || !closed) {
        error = path + ": the recording could not be written whole: " + std::strerror(failed ? savedErrno : errno);
        return false;
    }
    return true;
}

void RecordingInputSource::record(KeyCode key, RecordedInput::Action action, KeyCode position) {
    if (file == nullptr) {
        return;
    }
    RecordedInput input;
    input.frame = lastFrame;
    input.key = key;
    input.action = action;
    if (position != key && !input.isWindows()) {
        input.position = position;
    }
    std::fprintf(file, "%s\n", InputRecording::lineFor(input).c_str());
    unflushed = true;
}

bool RecordingInputSource::pollEvent(sf::Event& event) {
    const int frame = GameManager::instance().getFrameCount();
    if (frame != lastFrame) {
        // A new frame: the last one's lines go out now.
        if (unflushed && file != nullptr) {
            std::fflush(file);
            unflushed = false;
        }
        lastFrame = frame;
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
        default:
            break;
    }
    return true;
}

bool RecordingInputSource::isKeyPressed(sf::Keyboard::Key key) {
    const bool pressed = inner.isKeyPressed(key);
    const KeyCode code = InputManager::toKeyCode(key);
    bool& was = held[static_cast<int>(code) + 1];
    if (pressed != was) {
        was = pressed;
        record(code, pressed ? RecordedInput::Action::Held : RecordedInput::Action::NotHeld,
               inner.heldPositionOf(key));
    }
    return pressed;
}

}  // namespace qv
