#ifndef QV_INPUT_RECORDING_H
#define QV_INPUT_RECORDING_H

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <quorvane/InputCodes.h>

namespace qv {

/// One thing the input pass got in one frame: a key event, a key starting or
/// stopping to read as held, or the window's close or change of focus.
struct RecordedInput {
    /// What happened to the input.
    enum class Action { Pressed, Released, Held, NotHeld, Closed, FocusLost, FocusGained };
    /// The frame it happened on.
    int frame = 0;
    KeyCode key = KeyCode::UndefinedKey;  ///< unused for the window's own
    /// What happened.
    Action action = Action::Pressed;
    /// Where the key sat when not where a US keyboard has it (the code of
    /// the US key at that place): W for the Z of a French keyboard.
    std::optional<KeyCode> position;

    /// Where the key sat.
    KeyCode place() const { return position.value_or(key); }
    /// True for what the window did rather than a key or button.
    bool isWindows() const {
        return action == Action::Closed || action == Action::FocusLost || action == Action::FocusGained;
    }
    /// Same frame and action, and the same key unless the window's own.
    bool operator==(const RecordedInput& other) const {
        return frame == other.frame && action == other.action &&
               (isWindows() || (key == other.key && place() == other.place()));
    }
};

/// A seed the game gave the engine's random source (qv::Random) while it
/// was recorded, and the frame it did.
struct RecordedSeed {
    int frame = 0;           ///< the frame it was given on
    std::uint64_t seed = 0;  ///< the seed
    /// Same frame and seed.
    bool operator==(const RecordedSeed& other) const { return frame == other.frame && seed == other.seed; }
};

/// A game's keyboard input frame by frame. The game is deterministic, so this
/// is enough to play it again exactly. As text:
///
///   qv-recording 1
///   # comments and blank lines are skipped
///   seed 24301         (the engine's random seed when recording began)
///   12 Return pressed
///   12 Return released
///   40 D held          (KeyDown each frame from 40 on)
///   95 D not-held
///   96 Z\@W pressed     (Z at the place of a US keyboard's W: French AZERTY)
///   100 seed 1767225600 (the game seeded it again, from the clock)
///   120 window focus-lost
///   180 window focus-gained
///   300 window closed
///   end 301            (the number of frames the game ran)
///
/// Frames count every frame run, paused ones too. Frames never go back; the
/// mouse is not recorded (no game object reads it). A key without "@" sat
/// where a US keyboard has it, as in every recording made before places
/// were written; so one made on any layout replays the same on any other.
/// The seed lines let a replay draw the numbers the recorded game drew; a
/// recording made before they were written has none and replays as before.
class InputRecording {
public:
    /// First line of every recording file.
    static constexpr const char* HEADER = "qv-recording 1";

    /// The longest recording read: a day of 33 ms frames, more than any game.
    static constexpr int MAX_FRAMES = 24 * 60 * 60 * 1000 / 33;

    /// Reads a whole recording; on a malformed one, false and error = "line
    /// N: what is wrong", and the recording is left empty. One that stops
    /// before its end line (the game was killed, the disk filled) is read as
    /// far as it goes, a last line cut short left out, and lasts until the
    /// frame after its last input; cutShort() then tells.
    bool read(std::istream& in, std::string& error);
    /// read from a file; error then starts with the path.
    bool load(const std::string& path, std::string& error);
    /// Writes the recording in the form read back.
    void write(std::ostream& out) const;

    /// Adds an input at the end.
    void add(const RecordedInput& input) { list.push_back(input); }
    /// Sets how many frames the recording lasted.
    void setFrameCount(int count) { frames = count; }
    /// The inputs in the order they came.
    const std::vector<RecordedInput>& inputs() const { return list; }
    /// How many frames the recording lasted.
    int frameCount() const { return frames; }
    /// True when the recording read had no end line.
    bool cutShort() const { return cut; }

    /// The engine's random seed when the recording began; none in one made
    /// before seeds were written.
    ///@{
    std::optional<std::uint64_t> startSeed() const { return firstSeed; }
    void setStartSeed(std::uint64_t seed) { firstSeed = seed; }
    ///@}
    /// The seeds the game chose later, in order.
    ///@{
    const std::vector<RecordedSeed>& seeds() const { return seedList; }
    void addSeed(const RecordedSeed& seed) { seedList.push_back(seed); }
    ///@}

    /// The line an input is written as, without its newline.
    static std::string lineFor(const RecordedInput& input);
    /// The line a later seed is written as, without its newline.
    static std::string lineFor(const RecordedSeed& seed);
    /// The line of the seed a recording began with, without its newline.
    static std::string startSeedLine(std::uint64_t seed);

private:
    std::vector<RecordedInput> list;
    std::optional<std::uint64_t> firstSeed;
    std::vector<RecordedSeed> seedList;
    int frames = 0;
    bool cut = false;
};

/// A piece of a recording as a message may quote it: at most a few dozen
/// characters, "..." after a longer one, anything but printable ASCII (a
/// terminal's escape sequences) written as \\xNN.
std::string quotedForMessage(const std::string& piece);

}  // namespace qv

#endif
