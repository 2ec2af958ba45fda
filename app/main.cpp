// Starts the program: one window, shown centred.
#include "app/startup.h"

int main(int argc, char** argv) { return app::runProgram(argc, argv); }
