// Figures that need a process of their own: the program's first paint, and the peak memory
// of a window that has built a set and sorted it.
#pragma once

#include "bench/figures.h"

#include <QString>

namespace bench {

// Starts the program launches times and takes, each time, the span from its start to the
// first paint of its drawing surface, in milliseconds.
Samples firstPaintMs(const QString& program, int launches);

// Runs the memory child, which builds count values and sorts them; its peak resident memory
// in megabytes, 0 if the child failed.
double childPeakMb(const QString& child, int count);

} // namespace bench
