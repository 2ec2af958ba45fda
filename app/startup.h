// How the program starts, in one place: the program and the bench's children start through it.
#pragma once

#include <functional>

class frmMain;

namespace app {

// Checks that a display can be reached (a plain sentence and exit code 1 if not), starts Qt on
// the platform chosen for it with the program's look and names, creates the main window, lets
// beforeShow see it, shows it and runs the event loop. Returns the exit code.
int runProgram(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow = {});

} // namespace app
