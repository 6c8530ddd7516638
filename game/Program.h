#ifndef TOLVAK_PROGRAM_H
#define TOLVAK_PROGRAM_H

// The program's start: managers up, resources loaded, first screen in the
// world, the frame loop, and shutdown. Returns the exit status.
int runProgram();

// Tells play where to go when it ends (Q, the ghost's catch, the escape).
void connectScreens();

// Creates the first screen.
void populateWorld();

#endif
