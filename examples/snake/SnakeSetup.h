#ifndef SNAKE_SETUP_H
#define SNAKE_SETUP_H

// After GameManager::start: the sprites and the sound from the working
// folder, the pad's keys, the title screen. False, with the reason in the
// log, when the data is not there.
bool setUpSnake();

#endif
