#ifndef TOLVAK_SPIRIT_SPAWNER_H
#define TOLVAK_SPIRIT_SPAWNER_H

#include <quorvane/Object.h>

class Spirit;

// Owns the one ghost and brings it out near the player at fixed intervals.
class SpiritSpawner : public qv::Object {
public:
    SpiritSpawner();

    int handleEvent(const qv::Event& event) override;

private:
    void spawn();

    Spirit* spirit;
};

#endif
