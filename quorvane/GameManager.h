#ifndef QV_GAME_MANAGER_H
#define QV_GAME_MANAGER_H

#include <memory>

#include <quorvane/Manager.h>

namespace qv {

class InputSource;
class InputStack;
namespace platform {
class Clock;
}

/// Starts and stops the other managers and runs the fixed-period frame loop.
class GameManager : public Manager {
public:
    /// The one game manager.
    static GameManager& instance();
    ~GameManager() override;

    /// Starts the log, then the world, graphics (the window and the font),
    /// input, the sound device and resources; sizes the world's boundary and
    /// view to the grid. -1, with the reason in the log and on stderr, when
    /// there is no display, the font cannot be loaded or the window does not
    /// open: nothing is drawn and run() returns at once.
    int start() override;
    /// Stops the other managers and ends the game.
    void stop() override;

    /// Frames until gameOver is set, or a signal StopSignals catches ends
    /// the game after its frame; each frame is padded to frameTime.
    /// Without a source the input is the top of input(): the window, the
    /// pads, the desktop controls, a recording.
    ///@{
    void run();
    void run(InputSource& source);
    ///@}
    /// One frame without the pacing: input from source, step event, world
    /// update and draw, display. Counts the step.
    void runFrame(InputSource& source);

    /// Whether the loop ends after the frame that runs.
    ///@{
    void setGameOver(bool flag = true) { gameOver = flag; }
    bool getGameOver() const { return gameOver; }
    ///@}
    /// The frame length in milliseconds.
    int getFrameTime() const { return frameTime; }
    /// Steps the world has taken: it stands still while paused.
    int getStepCount() const { return stepCount; }
    /// Frames run, paused ones too: what recordings count by.
    int getFrameCount() const { return frameCount; }

    /// A paused world stands still: no step event, no movement, no
    /// animation, and events reach only the objects that run while paused.
    /// Everything is still drawn and the input pass still runs, so a paused
    /// frame shows and takes the keys that end the pause. Music pauses and
    /// sounds stop; going on plays the music again. The game decides when.
    void setPaused(bool on);
    /// True while the world stands still.
    bool isPaused() const { return paused; }

    /// The clock the loop paces itself by; null restores the system clock.
    void setClock(platform::Clock* clock);

    /// The engine's one input stack over the window, made at first use and
    /// dropped by stop(): a game sets its pad's bindings and the desktop
    /// controls there.
    InputStack& input();
    /// What the next input() stack is made over instead of the window (a
    /// test's scripted input, which must outlive it); null for the window.
    /// In force from the next stop() or first use of input().
    void setInputBottom(InputSource* bottom) { inputBottom = bottom; }

private:
    GameManager();

    bool gameOver = true;
    int frameTime = 33;
    int stepCount = 0;
    int frameCount = 0;
    bool paused = false;
    platform::Clock* clock;
    std::unique_ptr<InputStack> inputStack;
    InputSource* inputBottom = nullptr;
};

}  // namespace qv

#endif
