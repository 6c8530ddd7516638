#ifndef TOLVAK_HIDING_PLACE_H
#define TOLVAK_HIDING_PLACE_H

#include <quorvane/Object.h>

class Player;

// A piece of furniture the player can hide in with H. Hiding takes the
// player out of the active objects; H again brings it back where it was.
// A pool table shows its covered sprite while occupied, anything else red.
class HidingPlace : public qv::Object {
public:
    HidingPlace();

    int handleEvent(const qv::Event& event) override;

    bool isOccupied() const { return occupied; }
    void setOccupied(bool flag) { occupied = flag; }

private:
    void toggleHiding();
    bool inReach() const;
    void showOccupied();
    void showFree();

    bool occupied = false;
    Player* player;
};

#endif
