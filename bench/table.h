// The table the bench prints: every figure per platform, its spinning baseline where it has
// one, and how it stands against its goal.
#pragma once

#include "bench/figures.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct PlatformFigures
{
    std::string platform; // as the table names it
    bool xServer = false; // goals measured under X apply here
    bool loaded = false; // busy workers held the other cores
    bool otherManager = false; // the fitting alone, under a compositing window manager
    std::vector<Figure> figures;
};

void printTable(std::ostream& out, const std::vector<PlatformFigures>& platforms);

} // namespace bench
