#ifndef TOLVAK_PROGRAM_H
#define TOLVAK_PROGRAM_H

#include <string>
#include <vector>

// The program's start: managers up, resources loaded, first screen in the
// world, the frame loop, and shutdown. Takes the arguments after the
// program's name; returns the exit status.
int runProgram(const std::vector<std::string>& arguments);

// What the program does between the engine's start and its frame loop:
// resources from dataFolder ("" for the working directory), the screens
// connected, the first screen in the world.
void setUpGame(const std::string& dataFolder);

// Tells play where to go when it ends (Q, the ghost's catch, the escape).
void connectScreens();

// Creates the first screen.
void populateWorld();

#endif
