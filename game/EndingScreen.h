#ifndef TOLVAK_ENDING_SCREEN_H
#define TOLVAK_ENDING_SCREEN_H

#include <quorvane/InputCodes.h>
#include "game/ScreenIntro.h"
#include "game/TimelineScreen.h"

// Shown when the ghost catches the player: the ghost's face fades in with
// its eyes on it from the first frame, then brows, a chewing mouth and the
// way out. ENTER returns to a new start screen, Q ends the program.
class EndingScreen : public TimelineScreen {
public:
    EndingScreen();

    void draw() override;

    bool isRevealed() const { return revealed; }
    int getEyeOffsetX() const { return intro.getEyeOffsetX(); }
    int getEyeOffsetY() const { return intro.getEyeOffsetY(); }
    int getJawOffset() const { return jawOffset; }
    int getIntroStep() const { return intro.getStep(); }

private:
    void step(int stepCount) override;
    void keyPressed(qv::KeyCode key) override;
    void drawFace() const;

    bool revealed = false;
    int jawOffset = 0;
    ScreenIntro intro;
};

#endif
