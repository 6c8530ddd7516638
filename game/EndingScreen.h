#ifndef TOLVAK_ENDING_SCREEN_H
#define TOLVAK_ENDING_SCREEN_H

#include "engine/InputCodes.h"
#include "engine/Object.h"
#include "game/ScreenIntro.h"

// Shown when the ghost catches the player: the ghost's face fades in with
// its eyes on it from the first frame, then brows, a chewing mouth and the
// way out. ENTER returns to a new start screen, Q ends the program.
class EndingScreen : public qv::Object {
public:
    EndingScreen();

    // 1 for steps; 0 for everything else, the keys it acts on included.
    int handleEvent(const qv::Event& event) override;
    void draw() override;

    bool isRevealed() const { return revealed; }
    int getEyeOffsetX() const { return intro.getEyeOffsetX(); }
    int getEyeOffsetY() const { return intro.getEyeOffsetY(); }
    int getJawOffset() const { return jawOffset; }
    int getIntroStep() const { return intro.getStep(); }

private:
    void step(int stepCount);
    void keyPressed(qv::KeyCode key);
    void drawFace() const;

    bool revealed = false;
    int jawOffset = 0;
    ScreenIntro intro;
};

#endif
