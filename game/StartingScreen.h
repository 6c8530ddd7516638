#ifndef TOLVAK_STARTING_SCREEN_H
#define TOLVAK_STARTING_SCREEN_H

#include <quorvane/InputCodes.h>
#include "game/ScreenIntro.h"
#include "game/TimelineScreen.h"

// The title screen every path of the game returns to: the art fades in to
// the music, two red eyes appear, then the menu (or, with I, the
// instructions). ENTER starts a game, Q ends the program.
class StartingScreen : public TimelineScreen {
public:
    StartingScreen();

    void draw() override;

    bool isEyesShown() const { return eyesShown; }
    bool isMenuShown() const { return menuShown; }
    bool isInstructionsShown() const { return instructionsShown; }
    int getEyesOpen() const { return eyesOpen; }
    int getEyeOffsetX() const { return intro.getEyeOffsetX(); }
    int getEyeOffsetY() const { return intro.getEyeOffsetY(); }
    int getIntroStep() const { return intro.getStep(); }

private:
    void step(int stepCount) override;
    void keyPressed(qv::KeyCode key) override;
    void startStory();
    void drawMenu() const;

    bool eyesShown = false;
    bool menuShown = false;
    bool instructionsShown = false;
    int eyesOpen;
    ScreenIntro intro;
};

#endif
