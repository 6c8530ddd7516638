#ifndef TOLVAK_PROGRAM_H
#define TOLVAK_PROGRAM_H

// The program's start: managers up, resources loaded, first screen in the
// world, the frame loop, and shutdown. Returns the exit status.
int runProgram();

// Loads every sprite, sound and piece of music of the game.
void loadResources();

// Creates the first screen.
void populateWorld();

#endif
