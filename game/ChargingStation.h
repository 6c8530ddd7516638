#ifndef TOLVAK_CHARGING_STATION_H
#define TOLVAK_CHARGING_STATION_H

#include <quorvane/Object.h>

// A socket on the wall: while the player holds C close to it, it sends a
// "charging" event every frame.
class ChargingStation : public qv::Object {
public:
    ChargingStation();

    int handleEvent(const qv::Event& event) override;
};

#endif
