// The sorts on a real main window: their exchanges a second and the timed pause of each.
#pragma once

#include "bench/figures.h"
#include "bench/settings.h"

#include <vector>

class frmMain;

namespace bench {

// QuikSort, its pause against a spinning one, and Austauschverfahren, in the table's order.
std::vector<Figure> measureSorts(frmMain& form, const Settings& settings);
// The figures of the timed pause alone, for a run under load.
std::vector<Figure> measurePauses(frmMain& form, const Settings& settings);

} // namespace bench
