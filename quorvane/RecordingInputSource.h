#ifndef QV_RECORDING_INPUT_SOURCE_H
#define QV_RECORDING_INPUT_SOURCE_H

#include <functional>
#include <string>

#include <quorvane/InputCodes.h>
#include <quorvane/InputRecording.h>
#include <quorvane/InputSource.h>

namespace qv {

/// Passes another source through unchanged and writes what the input pass
/// got from it, frame by frame (the game manager's frame count), as an
/// InputRecording. A frame's lines are written when the next frame starts,
/// so a recording cut short by a crash shows how far the game went.
///
/// The file is locked (flock) while it is written: another game cannot take
/// it for its log or its recording.
class RecordingInputSource : public InputSource {
public:
    /// Records what inner gives.
    explicit RecordingInputSource(InputSource& inner);
    ~RecordingInputSource() override;

    /// Creates or empties the file and writes the header; false with the
    /// reason on failure. A file in use by another game, or the same file as
    /// notThisFile (e.g. the log, by whatever path), is left as it was.
    bool open(const std::string& path, std::string& error, const std::string& notThisFile = std::string());
    /// Writes the end line for a game of frames frames and closes the file;
    /// false with the reason when anything could not be written. After a
    /// failed write no end line is written: the recording says it is cut.
    bool finish(int frames, std::string& error);
    /// Told once, at once, when a write fails during the game (the reason
    /// with its path); the game goes on unrecorded.
    void setFailureListener(std::function<void(const std::string&)> listener) { onFailure = std::move(listener); }
    /// False once anything could not be written.
    bool complete() const { return failure.empty(); }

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
    // Writes what is pending: 0, or the errno of the call that failed.
    int writePending();
    // writePending during the game: a failure is told once.
    void writeFrame();
    void fail(const std::string& why);
    void failFull();
    void closeFile();

    InputSource& inner;
    int file = -1;
    std::string path;
    std::string pending;
    std::string failure;
    std::function<void(const std::string&)> onFailure;
    int lastFrame = -1;
    // Whether each engine key read as held when last asked.
    bool held[KEY_CODE_COUNT + 1] = {};
};

}  // namespace qv

#endif
