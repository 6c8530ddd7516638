#ifndef QV_RECORDING_INPUT_SOURCE_H
#define QV_RECORDING_INPUT_SOURCE_H

#include <cstdio>
#include <string>

#include <quorvane/InputCodes.h>
#include <quorvane/InputRecording.h>
#include <quorvane/InputSource.h>

namespace qv {

/// Passes another source through unchanged and writes what the input pass
/// got from it, frame by frame (the game manager's frame count), as an
/// InputRecording. Lines are written as they happen and flushed each frame,
/// so a recording cut short by a crash shows how far the game went.
class RecordingInputSource : public InputSource {
public:
    /// Records what inner gives.
    explicit RecordingInputSource(InputSource& inner);
    ~RecordingInputSource() override;

    /// Creates or empties the file and writes the header; false with the
    /// reason on failure.
    bool open(const std::string& path, std::string& error);
    /// Writes the end line for a game of frames frames and closes the file;
    /// false with the reason when anything could not be written.
    bool finish(int frames, std::string& error);

    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    /// Passes the inner source's button through.
    bool isButtonPressed(sf::Mouse::Button button) override { return inner.isButtonPressed(button); }
    sf::Vector2i mousePosition() override { return inner.mousePosition(); }
    /// Passes the inner source's places through; they are recorded with the keys.
    ///@{
    KeyCode positionOf(const sf::Event& given) override { return inner.positionOf(given); }
    KeyCode heldPositionOf(sf::Keyboard::Key key) override { return inner.heldPositionOf(key); }
    ///@}

private:
    void record(KeyCode key, RecordedInput::Action action, KeyCode position = KeyCode::UndefinedKey);

    InputSource& inner;
    std::FILE* file = nullptr;
    std::string path;
    int lastFrame = -1;
    bool unflushed = false;
    // Whether each engine key read as held when last asked.
    bool held[KEY_CODE_COUNT + 1] = {};
};

}  // namespace qv

#endif
