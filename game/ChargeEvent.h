#ifndef TOLVAK_CHARGE_EVENT_H
#define TOLVAK_CHARGE_EVENT_H

#include <quorvane/Event.h>

inline constexpr const char* CHARGE_EVENT = "charging";

// Sent to every active object while the player holds C by a charging
// station; the battery is the one that listens.
class ChargeEvent : public qv::Event {
public:
    ChargeEvent();
};

#endif
