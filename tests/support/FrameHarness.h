#ifndef QV_TEST_FRAME_HARNESS_H
#define QV_TEST_FRAME_HARNESS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/CellGrid.h>
#include <quorvane/InputCodes.h>
#include "support/ScriptedInput.h"

namespace qv {
class Object;
}  // namespace qv

namespace qvtest {

// Starts the engine as the program does (window, log, world, resources) and
// runs frames exactly as the game loop does, minus the sleeping. Input comes
// from the keyboard script: press() queues the window's key-pressed event and
// holds the key, so the next frame delivers KeyPressed and then KeyDown;
// each later frame a KeyDown; release() queues KeyReleased.
class FrameHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void press(qv::KeyCode key);
    void release(qv::KeyCode key);
    // Pressed and let go between two frames: no KeyDown.
    void tap(qv::KeyCode key);
    void frame(int count = 1);
    // press, one frame, release, one frame.
    void pressAndRelease(qv::KeyCode key);

    // The cells of the frame last shown.
    const qv::CellGrid& screen() const;
    // The log so far (flushed each line).
    std::string logText() const;
    int logCount(const std::string& line) const;
    // The log's messages without their times.
    std::vector<std::string> logMessages() const;

    // Loads a sprite fixture from tests/fixtures under a label.
    void loadFixtureSprite(const std::string& file, const std::string& label);
    // Makes a five-second tone in the scratch folder and loads it as the
    // sound of that label, so a test can tell whether the game played it.
    void loadTone(const std::string& label);
    static bool isPlaying(const std::string& label);

    ScriptedInput input;
    // What frame() reads; the script when null. A test may put a source
    // that wraps the script here (a recorder, a replayer).
    qv::InputSource* source = nullptr;
};

// Every object of both world arrays, in creation order.
std::vector<qv::Object*> everyObject();

}  // namespace qvtest

#endif
