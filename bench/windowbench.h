// Measurements on a real main window: the display fitting, the sorts with their pauses, and
// the window at rest between commands.
#pragma once

#include "bench/figures.h"

#include <string_view>
#include <vector>

class frmMain;

namespace bench {

struct Settings
{
    int sortCount = 650; // values of the sets the sorts run on
    int sortRuns = 3; // runs of each sort and pause
    int fitFrom = 159; // the fitting grows from here to fitTo, then shrinks to fitBack
    int fitTo = 650;
    int fitBack = 10;
    int fitRuns = 3;
    double idleSeconds = 3;
    int memoryCycles = 30; // cycles of a build of 650 and one of 10 in the memory child
};

// Types the count into the window and clicks "Build Array", as a user would.
void build(frmMain& form, int count);
// Clicks the named command button; the command has run to its end when this returns.
void click(frmMain& form, std::string_view button);

// Every figure measured on the window, in the order the table shows them.
std::vector<Figure> measureWindow(frmMain& form, const Settings& settings);
// The figures of the fitting alone, for a run under another window manager.
std::vector<Figure> measureFittingOnly(frmMain& form, const Settings& settings);
// The figures of the timed pause alone, for a run under load.
std::vector<Figure> measurePauses(frmMain& form, const Settings& settings);

} // namespace bench
