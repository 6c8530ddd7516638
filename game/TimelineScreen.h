#ifndef TOLVAK_TIMELINE_SCREEN_H
#define TOLVAK_TIMELINE_SCREEN_H

#include <quorvane/InputCodes.h>
#include <quorvane/Object.h>

// A screen that plays its timeline one step event at a time and acts on key
// presses: the start and game-over screens.
class TimelineScreen : public qv::Object {
public:
    // 1 for steps; 0 for everything else, the keys it acts on included.
    int handleEvent(const qv::Event& event) override;

protected:
    virtual void step(int stepCount) = 0;
    // Presses only: a held key's KeyDown repeats do not act again.
    virtual void keyPressed(qv::KeyCode key) = 0;
};

#endif
