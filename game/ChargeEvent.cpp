/*
 * Stamps each new event with the type that BatteryView::handleEvent looks for.
 */
#include "game/ChargeEvent.h"

ChargeEvent::ChargeEvent() { setType(CHARGE_EVENT); }
