// The window at rest between commands: it should neither draw nor wake.
#pragma once

#include "bench/figures.h"
#include "bench/settings.h"

#include <vector>

class frmMain;

namespace bench {

// Its CPU time and the events that reach it while it rests after a build.
std::vector<Figure> measureIdle(frmMain& form, const Settings& settings);

} // namespace bench
