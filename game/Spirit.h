#ifndef TOLVAK_SPIRIT_H
#define TOLVAK_SPIRIT_H

#include <quorvane/Object.h>

class Player;

// The ghost of Tolvak: drifts through walls toward the visible player,
// faster the more keys they hold, and ends the game when it reaches them.
// Each appearance lasts a fixed number of frames; the SpiritSpawner brings
// it back.
class Spirit : public qv::Object {
public:
    Spirit();

    int handleEvent(const qv::Event& event) override;
    // One frame of the appearance gone; at the end the ghost withdraws.
    void tickLifetime();
    // Cells a frame at full tilt for a player holding that many keys.
    static float speedFor(int keysHeld);

    Player* getPlayer() const { return player; }

private:
    void step();
    void steer();
    void catchPlayer();

    Player* player;
    int lifetime = 180;
    int lifetimeLeft = 180;
};

#endif
