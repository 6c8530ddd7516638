#ifndef TOLVAK_WINNING_SCREEN_H
#define TOLVAK_WINNING_SCREEN_H

#include <quorvane/Object.h>

// The ending for a player who got out: Tolvak walks in, forgives them and
// walks off, the credits roll up, a last line, then back to a new start
// screen. It takes no input; the scene always runs to its end.
class WinningScreen : public qv::Object {
public:
    WinningScreen();

    // 1 for steps, 0 for everything else.
    int handleEvent(const qv::Event& event) override;

    // Plain world objects: the world owns and deletes them.
    qv::Object* getFigure() const { return figure; }
    qv::Object* getPlayerFigure() const { return playerFigure; }
    qv::Object* getCredits() const { return credits; }
    int getPauseCount() const { return pauseCount; }

private:
    void sceneStep();
    void pauseFigure();
    void finish();

    qv::Object* figure;
    qv::Object* playerFigure;
    qv::Object* credits;
    int pauseCount = 0;
};

#endif
