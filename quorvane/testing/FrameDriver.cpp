/*
 * Drives the engine frame by frame for a test, feeding it the scripted input in place of the
 * window. start() comes before run(); stop() ends the engine and takes the script out from under
 * the input stack again.
 */
#include <quorvane/testing/FrameDriver.h>

#include <quorvane/GameManager.h>
#include <quorvane/InputStack.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sound.h>

namespace qv::testing {

FrameDriver::~FrameDriver() { stop(); }

int FrameDriver::start() {
    GameManager& game = GameManager::instance();
    // Whatever stack an earlier run left reads the window: the next one
    // reads the script.
    game.stop();
    game.setInputBottom(&script);
    LogManager::instance().setFlushEachLine(true);
    frames = 0;
    const int result = game.start();
    // Set whatever the result, so that stop() undoes setInputBottom() after a failed start too.
    started = true;
    return result;
}

void FrameDriver::stop() {
    if (!started) {
        return;
    }
    started = false;
    GameManager& game = GameManager::instance();
    game.stop();
    game.setInputBottom(nullptr);
}

void FrameDriver::run(int count) {
    GameManager& game = GameManager::instance();
    for (int i = 0; i < count; ++i) {
        game.runFrame(game.input().top());
        ++frames;
    }
}

// done() is asked before the game-over flag, so a frame that brings both counts as success; with
// maxFrames 0 it is not asked at all.
bool FrameDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        run();
        if (done()) {
            return true;
        }
        if (GameManager::instance().getGameOver()) {
            return false;
        }
    }
    return false;
}

int FrameDriver::timesPlayed(const std::string& label) {
    const Sound* sound = ResourceManager::instance().findSound(label);
    return sound != nullptr ? sound->getPlayCount() : -1;
}

}  // namespace qv::testing
