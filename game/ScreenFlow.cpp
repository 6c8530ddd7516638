/*
 * Lets play open the next screen without knowing its class: connectScreens() stores one opener per
 * screen, and the open functions call it. An opener not set opens nothing.
 */
#include "game/ScreenFlow.h"

#include <utility>

namespace {

struct Openers {
    ScreenFlow::Opener start;
    ScreenFlow::Opener gameOver;
    ScreenFlow::Opener winning;
};

Openers& openers() {
    // Built on the first call, so an opener can be set at any time.
    static Openers all;
    return all;
}

void open(const ScreenFlow::Opener& opener) {
    if (opener) {
        opener();
    }
}

}  // namespace

void ScreenFlow::setStartScreenOpener(Opener opener) { openers().start = std::move(opener); }
void ScreenFlow::setGameOverScreenOpener(Opener opener) { openers().gameOver = std::move(opener); }
void ScreenFlow::setWinningScreenOpener(Opener opener) { openers().winning = std::move(opener); }

void ScreenFlow::openStartScreen() { open(openers().start); }
void ScreenFlow::openGameOverScreen() { open(openers().gameOver); }
void ScreenFlow::openWinningScreen() { open(openers().winning); }
