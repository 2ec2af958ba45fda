// The surface's whole paint: its own lookup of the colour indices a strip of rows at a time,
// against Qt drawing the same indexed image itself.
#pragma once

#include "bench/figures.h"

#include <vector>

namespace bench {

// Paints a surface of side pixels, dotted as a sort leaves it, into an image many times each
// way, in turn.
std::vector<Figure> measurePaint(int side, int paints);

} // namespace bench
