// Figures that need a process of their own: the program's first paint, and the peak memory
// of a window that has built a set and sorted it.
#pragma once

#include "bench/figures.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

// Starts the program launches times and takes, each time, the span from its start to the
// first paint of its drawing surface, in milliseconds.
Samples firstPaintMs(const QString& program, int launches);

// Starts the window child's ShellSort runs times and closes its window through the window
// manager during the sort: from the server's receipt of the request to the child's exit, in
// milliseconds. Under X only.
Samples closeDuringSortMs(const QString& child, int runs);

// Runs the memory child with arguments; the peak resident memory in megabytes that it
// reported after each of its steps, none if it failed.
std::vector<double> childPeaksMb(const QString& child, const QStringList& arguments);

} // namespace bench
