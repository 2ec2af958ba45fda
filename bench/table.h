// The table the bench prints: every figure per platform, its floor where it has one (the
// spinning pause, a bare Qt window), and how it stands against its goal; and what of the table
// went unmeasured.
#pragma once

#include "bench/figures.h"
#include "bench/settings.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The kind of run a platform's figures come from.
enum class Kind {
    Offscreen = 1,
    X = 2, // under the bench's own X server and window manager
    Busy = 4, // the same, with busy workers on the other cores
    Desktop = 8, // the fitting alone, under a desktop's compositing window manager
    Wayland = 16, // the fitting alone, on X through a Wayland compositor's Xwayland
};

struct PlatformFigures
{
    std::string platform; // as the table names it
    Kind kind = Kind::Offscreen;
    std::vector<Figure> figures;
};

void printTable(
    std::ostream& out, const std::vector<PlatformFigures>& platforms, const Settings& settings);

// The keys of the rows that a platform of kind shows, once each.
std::vector<std::string> rowKeys(const Settings& settings, Kind kind);

// Each row that a platform of its kind ran without measuring, and each figure that no row
// shows, one line each; none when the table is whole.
std::vector<std::string> tableGaps(
    const std::vector<PlatformFigures>& platforms, const Settings& settings);

} // namespace bench
