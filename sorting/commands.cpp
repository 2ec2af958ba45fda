// The command table: the four sort buttons, top to bottom, with their procedures and pauses.
#include "sorting/commands.h"

namespace sorting {

namespace {

// The command passes no bounds, so the whole array is sorted.
Values sortQuickSortWhole(Values& vSort, plot::Plot& plot) { return SortQuickSort(vSort, plot); }

} // namespace

const std::array<SortCommand, 4> sortCommands = { {
    { "btnAuswahl", "Auswahlverfahren", &SortAuswahl, Pause::Delay },
    { "btnAustausch", "Austauschverfahren", &SortAustausch, Pause::Delay2 },
    { "btnShellSort", "ShellSort", &ShellSort, Pause::Delay },
    { "btnQuickSort", "QuikSort", &sortQuickSortWhole, Pause::Delay },
} };

} // namespace sorting
