#ifndef TOLVAK_PAUSE_CONTROL_H
#define TOLVAK_PAUSE_CONTROL_H

#include <quorvane/Object.h>

// Pauses play: P, Escape or the Pause key (a gamepad's Start) stop the world
// and show a framed box over the room; the same keys go on. Looking away
// (the window losing the focus) pauses too, and play stays paused until the
// player is back and asks. Q while paused gives up, as Q does in play, and
// also where Q walks in play (French AZERTY). The keys as KeyBindings has them.
// Exists only during play, so the other screens never pause.
class PauseControl : public qv::Object {
public:
    PauseControl();
    ~PauseControl() override;

    int handleEvent(const qv::Event& event) override;
    void draw() override;
};

#endif
