#ifndef QV_TEST_AUTOPILOT_H
#define QV_TEST_AUTOPILOT_H

#include <string>
#include <vector>

#include <quorvane/InputCodes.h>
#include <quorvane/Vec2.h>
#include "support/FrameHarness.h"
#include "support/LevelWalk.h"

namespace qvtest {

// Plays the game with the keyboard alone, as a player would: it plans its
// route on the level's walkable graph (one per number of doors open), then
// walks it frame by frame, watching where the Player and the ghost are,
// takes each key and opens each door with SPACE, and keeps clear of the
// ghost or hides from it. Every key press is recorded, so a game can be
// played again exactly.
class Autopilot : public FrameHarness {
protected:
    // The keys of the building in the order they are found.
    static const std::vector<std::string>& chain();

    void SetUp() override;

    // Builds the level once, explores it with 0 to 8 doors open, and clears
    // the world and the log again. The screen openers are left unset.
    void planRoute();

    // From room 0 just after the level is built: plays until the escape
    // (true) or until caught or out of frames (false, with the reason).
    bool playToWin(int maxFrames, std::string& why);

    // Presses and releases, recorded frame by frame.
    void hold(qv::KeyCode key);
    void letGo(qv::KeyCode key);
    void tapKey(qv::KeyCode key);
    // One frame of the game, recorded.
    void advance(int count = 1);

    struct Input {
        enum Kind { Press, Release, Tap } kind;
        qv::KeyCode key;
    };
    // The inputs given before each frame, one entry per frame.
    std::vector<std::vector<Input>> recording;
    // Plays a recording back into the game as it was given.
    void replay(const std::vector<std::vector<Input>>& frames);

private:
    struct Target {
        int room;
        qv::Vec2 position;
        qv::Vec2 reach;  // hiding places: how near the Player must stand
    };
    // Leg 2k fetches key k, leg 2k + 1 opens its door, leg 16 leaves.
    struct Leg {
        int stage;  // doors open while it is walked
        std::vector<int> distance;
    };

    // Holds the keys of the best move; true when it walks out of the building.
    bool steer(const Leg& leg, int here, int keysHeld);
    void holdOnly(int dx, int dy);
    void watchGhost();
    static qv::Vec2 ghostStep(qv::Vec2 from, qv::Vec2 toward, int keysHeld);
    // Within the ghost's catch, widened by margin times the safety distance.
    static bool nearCatch(qv::Vec2 player, qv::Vec2 ghostAt, float margin);
    static float framesToCatch(qv::Vec2 player, qv::Vec2 ghostAt, int keysHeld);
    bool canHide(const Spot& spot) const;

    std::vector<LevelWalk> walks;  // by doors open
    std::vector<Leg> legs;
    std::vector<Target> keys;
    std::vector<Target> doors;
    std::vector<Target> hidingPlaces;
    std::vector<Input> pending;
    std::vector<bool> seen;  // spots looked at by one steer
    bool held[4] = {};  // W, A, S, D
    bool hidden = false;
    qv::Vec2 ghost;
    bool ghostOut = false;
    int ghostFrames = 0;  // of its current appearance
};

}  // namespace qvtest

#endif
