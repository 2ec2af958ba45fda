// The display fitting's figures: children that start as the program does and fit, each beside
// a bare window stepping through the sizes the child's window took, in turn.
#pragma once

#include "bench/figures.h"
#include "bench/settings.h"

#include <vector>

namespace bench {

// Every fitting, fresh and in the state the bench leaves: growth from fitFrom to fitTo, the
// shrink to fitBack, and the growth again straight from fitBack; the screen's pictures of each
// where copyScreen.
std::vector<Figure> measureFitting(const Settings& settings, bool copyScreen);

} // namespace bench
