// What the bench measures and how often: the full run's numbers, and the short run's that only
// keep the bench working. The table's labels take their numbers from here.
#pragma once

namespace bench {

// How long the frame probe goes on copying after a fitting's last size has gone out, for the
// picture of the size the window lands at.
constexpr int landingMs = 100;

struct Settings
{
    int sortCount = 650; // values of the sets the sorts run on
    int sortRuns = 3; // runs of each sort and pause
    int fitFrom = 159; // the fitting grows from here to fitTo, then shrinks to fitBack
    int fitTo = 650;
    int fitBack = 10;
    int fitRuns = 3; // started children, each through every fitting, beside as many floors
    double idleSeconds = 3;
    int memoryRuns = 3; // memory children, beside as many bare windows
    int memoryCycles = 30; // cycles of a build of fitTo and one of fitBack in the memory child
    int firstPaintLaunches = 25; // starts of the program, beside as many of the bare window
    int closeRuns = 15;
};

inline Settings settingsFor(bool quick)
{
    Settings settings;
    if (quick) {
        settings.sortCount = 159;
        settings.sortRuns = 1;
        settings.fitTo = 250;
        settings.fitRuns = 1;
        settings.idleSeconds = 0.5;
        settings.memoryRuns = 1;
        settings.memoryCycles = 3;
        settings.firstPaintLaunches = 3;
        settings.closeRuns = 2;
    }
    return settings;
}

} // namespace bench
