/*
 * Hands the command-line arguments, without the program name, to runProgram.
 */
#include <string>
#include <vector>

#include "game/Program.h"

// With argc 0 there is no name to skip, and starting at argv + 1 would pass the end of the range.
int main(int argc, char** argv) { return runProgram(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); }
