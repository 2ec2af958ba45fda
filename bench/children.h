// Figures that need a process of their own, each beside its floor where it has one: the
// program's first paint and a bare window's, the peak memory of a window that has built a set
// and sorted it and a bare window's, the climb over cycles of builds, and a close during a sort.
#pragma once

#include "bench/figures.h"
#include "bench/settings.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

struct WithFloor
{
    Samples program;
    Samples floor;
};

// Starts the program and the bare window in turn, launches times each, and takes each time the
// span from the start to the first paint, in milliseconds.
WithFloor firstPaintMs(const QString& program, const QString& bare, int launches);

// Runs the memory child (a build of count and a sort) and the bare window at the size the
// child's window had, in turn, runs times each: their peak resident memory in megabytes.
WithFloor peakMemoryMb(const QString& child, const QString& bare, int count, int runs);

// Starts the window child's ShellSort runs times and closes its window through the window
// manager during the sort: from the server's receipt of the request to the child's exit, in
// milliseconds. Under X only.
Samples closeDuringSortMs(const QString& child, int runs);

// Runs a child with arguments and collects its output's lines that begin with tag, without
// the tag; none if it failed.
QList<QByteArray> childLines(
    const QString& program, const QStringList& arguments, const QByteArray& tag);

} // namespace bench
