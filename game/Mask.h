#ifndef TOLVAK_MASK_H
#define TOLVAK_MASK_H

#include <quorvane/Object.h>
#include <quorvane/Vec2.h>

class Player;

// The darkness: blacks out the whole window but a rectangle around the
// player that grows with the battery, and shakes while the ghost chases.
class Mask : public qv::Object {
public:
    Mask();

    int handleEvent(const qv::Event& event) override;
    void draw() override;

private:
    qv::Vec2 lightCenter;
    Player* player;
    float radius = 0.0f;   // half height of the lit rectangle; half width is twice it
    float jitter = 0.0f;   // -1, 0 or 1 column
};

#endif
