// The four sorting procedures. Each sorts the caller's array in place, reports every exchange
// through the plot and returns a copy of the sorted array.
#pragma once

#include "plot/plot.h"
#include "valueset/values.h"

#include <cstdint>

namespace sorting {

// The procedures sort the value set the build made; they take its type, not its builder.
using valueset::Values;

Values SortAustausch(Values& SortField, plot::Plot& plot);
Values SortAuswahl(Values& SortField, plot::Plot& plot);
Values ShellSort(Values& SortField, plot::Plot& plot);
// The command's call, with both bounds left out: the array's lower and upper bound.
Values SortQuickSort(Values& vSort, plot::Plot& plot);
// Sorts slots lngStart to lngEnd, both included: the call the procedure makes for each part.
Values SortQuickSort(Values& vSort, plot::Plot& plot, std::int32_t lngStart, std::int32_t lngEnd);

// A procedure as the command table and the pauses name it: the quicksort by its call without
// bounds.
using Procedure = Values (*)(Values&, plot::Plot&);

} // namespace sorting
