#ifndef TOLVAK_BATTERY_VIEW_H
#define TOLVAK_BATTERY_VIEW_H

#include <quorvane/ViewObject.h>

// The phone's battery, 0 to 100, shown top right: the view's value is the
// level itself. Drains on steps, fills on "charging" events.
class BatteryView : public qv::ViewObject {
public:
    BatteryView();

    int handleEvent(const qv::Event& event) override;
};

#endif
