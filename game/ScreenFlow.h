#ifndef TOLVAK_SCREEN_FLOW_H
#define TOLVAK_SCREEN_FLOW_H

#include <functional>

// Where play hands over when it ends: Q opens a start screen, the ghost's
// catch the game-over screen, the escape the winning screen. Every object is
// already queued for deletion when these run. The program connects the
// screens (connectScreens); until an opener is set, play ends on an empty
// world.
class ScreenFlow {
public:
    using Opener = std::function<void()>;

    static void setStartScreenOpener(Opener opener);
    static void setGameOverScreenOpener(Opener opener);
    static void setWinningScreenOpener(Opener opener);

    static void openStartScreen();
    static void openGameOverScreen();
    static void openWinningScreen();
};

#endif
