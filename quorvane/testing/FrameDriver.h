#ifndef QV_TESTING_FRAME_DRIVER_H
#define QV_TESTING_FRAME_DRIVER_H

#include <functional>
#include <string>

#include <quorvane/testing/ScriptedInput.h>
#include <quorvane/testing/ShownCells.h>

namespace qv::testing {

/// Runs the engine's frames for a test exactly as GameManager::run() does,
/// through the engine's input stack (pads, desktop controls), but without
/// the sleeps between them, and with the scripted input in place of the
/// window. The game sets itself up after start() as its main() does after
/// GameManager::start(); stop() (or the destructor) ends the engine.
class FrameDriver {
public:
    FrameDriver() = default;
    /// Stops the engine if it still runs.
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    /// Starts the engine reading the script, with the log flushed at every
    /// line; GameManager::start's result (-1: the log and stderr say why).
    int start();
    /// Stops the engine.
    void stop();

    /// The keys, focus and pads of the next frames.
    ScriptedInput& input() { return script; }
    /// Runs that many frames, back to back.
    void run(int frames = 1);
    /// Runs frames until done() is true after one, at most maxFrames; true
    /// when done() came true, false when the frames ran out first (or the
    /// game set its game-over flag).
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    /// Frames run since start().
    int framesRun() const { return frames; }

    /// What the last frame showed.
    ShownCells screen() const { return ShownCells(); }
    /// How often the sound of that label was played since it was loaded
    /// (-1: no such sound).
    static int timesPlayed(const std::string& label);

private:
    ScriptedInput script;
    int frames = 0;
    bool started = false;
};

}  // namespace qv::testing

#endif
