#ifndef QV_GAME_MANAGER_H
#define QV_GAME_MANAGER_H

#include "engine/Manager.h"

namespace qv {

class InputSource;
namespace platform {
class Clock;
}

// Starts and stops the other managers and runs the fixed-period frame loop.
class GameManager : public Manager {
public:
    static GameManager& instance();
    ~GameManager() override;

    int start() override;
    void stop() override;

    // Frames until gameOver is set; each frame is padded to frameTime.
    // Without a source the input is the window's, through the desktop
    // controls (fullscreen, screenshot, mute).
    void run();
    void run(InputSource& source);
    // One frame without the pacing: input from source, step event, world
    // update and draw, display. Counts the step.
    void runFrame(InputSource& source);

    void setGameOver(bool flag = true) { gameOver = flag; }
    bool getGameOver() const { return gameOver; }
    int getFrameTime() const { return frameTime; }
    int getStepCount() const { return stepCount; }

    // The clock the loop paces itself by; null restores the system clock.
    void setClock(platform::Clock* clock);

private:
    GameManager();

    bool gameOver = true;
    int frameTime = 33;
    int stepCount = 0;
    platform::Clock* clock;
};

}  // namespace qv

#endif
