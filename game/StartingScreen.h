#ifndef TOLVAK_STARTING_SCREEN_H
#define TOLVAK_STARTING_SCREEN_H

#include "engine/InputCodes.h"
#include "engine/Object.h"
#include "game/ScreenIntro.h"

// The title screen every path of the game returns to: the art fades in to
// the music, two red eyes appear, then the menu (or, with I, the
// instructions). ENTER starts a game, Q ends the program.
class StartingScreen : public qv::Object {
public:
    StartingScreen();

    // 1 for steps; 0 for everything else, the keys it acts on included.
    int handleEvent(const qv::Event& event) override;
    void draw() override;

    bool isEyesShown() const { return eyesShown; }
    bool isMenuShown() const { return menuShown; }
    bool isInstructionsShown() const { return instructionsShown; }
    int getEyesOpen() const { return eyesOpen; }
    int getEyeOffsetX() const { return intro.getEyeOffsetX(); }
    int getEyeOffsetY() const { return intro.getEyeOffsetY(); }
    int getIntroStep() const { return intro.getStep(); }

private:
    void step(int stepCount);
    void keyPressed(qv::KeyCode key);
    void startStory();
    void drawMenu() const;

    bool eyesShown = false;
    bool menuShown = false;
    bool instructionsShown = false;
    int eyesOpen;
    ScreenIntro intro;
};

#endif
