// The pause each procedure makes after every exchange: the procedures pause with it, and the
// command table shows it, without the procedures seeing the buttons.
#pragma once

#include "sorting/sorting.h"

namespace sorting {

enum class Pause { Delay, Delay2 };

// Decided here once for each procedure; a procedure without one does not build.
template <Procedure> extern const Pause pauseOf;
template <> inline constexpr Pause pauseOf<&SortAuswahl> = Pause::Delay;
template <> inline constexpr Pause pauseOf<&SortAustausch> = Pause::Delay2;
template <> inline constexpr Pause pauseOf<&ShellSort> = Pause::Delay;
template <> inline constexpr Pause pauseOf<&SortQuickSort> = Pause::Delay;

} // namespace sorting
