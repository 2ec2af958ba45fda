// The figures of one fitting as the X server saw it: how many sizes the window showed, the
// longest time between two of them, and how many geometry changes and whole-window paints
// reached the server per frame.
#pragma once

#include "bench/serverwatch.h"
#include "toolkit/paceclock.h"

#include <chrono>
#include <vector>

namespace bench {

// A frame of the display, as the program's frame clock counts it.
inline constexpr double frameMs
    = std::chrono::duration<double, std::milli>(toolkit::displayStep).count();

struct ServerFigures
{
    int sizes = 0;
    double longestGapMs = 0; // between two sizes
    double geometryPerFrame = 0; // changes of size or place, per frame of the span they cover
    double paintsPerFrame = 0; // whole-window paints, likewise
    double hintsPerGeometry = 0; // WM_NORMAL_HINTS changes per change of size or place
};

// The events of the given kinds after the first, per frame of the span from the first to the
// last, the span's frames counted up: one a frame, or one a frame and the last of a fitting
// close behind, is 1; two in one frame, three in the next, is 2.
double perFrame(
    const std::vector<ServerEvent::Kind>& kinds, const std::vector<ServerEvent>& events);

// The changes of size or place among events, a size and the place that follows it at once
// counting as one.
std::vector<ServerEvent> geometryChanges(const std::vector<ServerEvent>& events);

ServerFigures serverFigures(const std::vector<ServerEvent>& events);

} // namespace bench
