// The fittings' pace, quiet and under busy loops, each beside a bare Qt window stepped through
// the same sizes one a display frame, in rounds that alternate the two, and its table.
#pragma once

#include "bench/options.h"

#include <ostream>

namespace bench {

// Runs options.paceRounds rounds and prints the medians; false where a child failed throughout.
bool measurePace(const Options& options, std::ostream& out);

} // namespace bench
