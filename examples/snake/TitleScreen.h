#ifndef SNAKE_TITLE_SCREEN_H
#define SNAKE_TITLE_SCREEN_H

#include "MenuScreen.h"

// The first screen: the title art, how to play and the two keys.
class TitleScreen : public MenuScreen {
public:
    TitleScreen();

    void draw() override;
};

#endif
