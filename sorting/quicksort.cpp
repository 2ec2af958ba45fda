// Quicksort: partition around the middle slot's value, then the left part, then the right part.
#include "sorting/pause.h"
#include "sorting/slots.h"
#include "sorting/sorting.h"

#include <cstdint>

namespace sorting {

namespace {

using detail::slot;

constexpr Pause pause = pauseOf<&SortQuickSort>;

// The midpoint of the range rounded to the nearest slot, a half going to the even one
// (0 to 159 gives 80), computed in whole numbers so no rounding mode can interfere.
std::int32_t pivotSlot(std::int32_t lngStart, std::int32_t lngEnd)
{
    const std::int32_t sum = lngStart + lngEnd;
    const std::int32_t lower = sum >= 0 ? sum / 2 : (sum - 1) / 2;
    if (sum % 2 == 0 || lower % 2 == 0)
        return lower;
    return lower + 1;
}

} // namespace

Values SortQuickSort(Values& vSort, plot::Plot& plot)
{
    return SortQuickSort(vSort, plot, 0, detail::upperBound(vSort));
}

Values SortQuickSort(Values& vSort, plot::Plot& plot, std::int32_t lngStart, std::int32_t lngEnd)
{
    if (lngStart > lngEnd)
        return vSort; // an array without slots has no middle slot to read
    std::int32_t i = lngStart;
    std::int32_t j = lngEnd;
    const std::int16_t p = slot(vSort, pivotSlot(lngStart, lngEnd));
    do {
        // The pivot, and after an exchange the values just stored, stop both scans in range.
        while (slot(vSort, i) < p)
            ++i;
        while (slot(vSort, j) > p)
            --j;
        if (i > j)
            break;
        detail::exchange(vSort, i, j, plot, pause);
        ++i;
        --j;
    } while (i <= j);
    // Each call has already sorted its part in place; its copy is stored back all the same.
    if (lngStart < j)
        vSort = SortQuickSort(vSort, plot, lngStart, j);
    if (i < lngEnd)
        vSort = SortQuickSort(vSort, plot, i, lngEnd);
    return vSort;
}

} // namespace sorting
