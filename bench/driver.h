// The bench's driving process: one measuring child per platform (offscreen, under X, under
// load, and under other desktops' window managers in X sessions of their own), whose figure
// lines it gathers into the table.
#pragma once

#include "bench/options.h"

namespace bench {

// Runs every platform there is and prints the table; 1 if a measuring child failed or the
// table has a gap.
int drive(const Options& options);

} // namespace bench
