#ifndef SNAKE_GAME_OVER_SCREEN_H
#define SNAKE_GAME_OVER_SCREEN_H

#include "MenuScreen.h"

// After a crash: the score of the game just lost and the two keys.
class GameOverScreen : public MenuScreen {
public:
    explicit GameOverScreen(int finalScore);

    void draw() override;

private:
    int score;
};

#endif
