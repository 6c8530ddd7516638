#include "game/Program.h"

// Arguments are ignored: every setting is built in.
int main() { return runProgram(); }
