// Quicksort: partition around the middle slot's value, then the left part, then the right part.
#include "sorting/slots.h"
#include "sorting/sorting.h"

namespace sorting {

namespace {

using detail::pos;
using detail::slot;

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

// Runs also when i equals j, or the slots hold equal values: drawn and paused all the same.
void exchange(Values& vSort, std::int32_t i, std::int32_t j, plot::Plot& plot)
{
    plot.doClearPoint(slot(vSort, i), pos(i));
    plot.doClearPoint(slot(vSort, j), pos(j));
    const std::int16_t saved = slot(vSort, i);
    slot(vSort, i) = slot(vSort, j);
    plot.doSetPoint(slot(vSort, i), pos(i));
    slot(vSort, j) = saved;
    plot.doSetPoint(slot(vSort, j), pos(j));
    plot.delay();
}

} // namespace

Values SortQuickSort(Values& vSort, plot::Plot& plot, std::optional<std::int32_t> lngStart,
    std::optional<std::int32_t> lngEnd)
{
    const std::int32_t first = lngStart.value_or(0);
    const std::int32_t last = lngEnd.value_or(detail::upperBound(vSort));
    if (first > last)
        return vSort; // an array without slots has no middle slot to read
    std::int32_t i = first;
    std::int32_t j = last;
    const std::int16_t p = slot(vSort, pivotSlot(first, last));
    do {
        // The pivot, and after an exchange the values just stored, stop both scans in range.
        while (slot(vSort, i) < p)
            ++i;
        while (slot(vSort, j) > p)
            --j;
        if (i > j)
            break;
        exchange(vSort, i, j, plot);
        ++i;
        --j;
    } while (i <= j);
    // Each call has already sorted its part in place; its copy is stored back all the same.
    if (first < j)
        vSort = SortQuickSort(vSort, plot, first, j);
    if (i < last)
        vSort = SortQuickSort(vSort, plot, i, last);
    return vSort;
}

} // namespace sorting
