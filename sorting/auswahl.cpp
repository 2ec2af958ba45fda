// Selection sort: each position in turn receives the smallest value at or to the right of it.
#include "sorting/pause.h"
#include "sorting/slots.h"
#include "sorting/sorting.h"

#include <cstdint>

namespace sorting {

namespace {

using detail::pos;
using detail::slot;

constexpr Pause pause = pauseOf<&SortAuswahl>;

// The leftmost of several equal smallest values wins, since only a smaller one replaces it.
std::int32_t findMinimum(Values& SortField, std::int32_t i, std::int32_t U)
{
    std::int16_t minimum = slot(SortField, i);
    std::int32_t m = i;
    for (std::int32_t j = i + 1; j <= U; ++j) {
        if (slot(SortField, j) < minimum) {
            minimum = slot(SortField, j);
            m = j;
        }
    }
    return m;
}

// Runs also when m is i: the point is blanked and painted in place and the pause still follows.
// Slot i receives the minimum itself, not slot m, which by then holds slot i's old value.
void exchange(Values& SortField, std::int32_t i, std::int32_t m, plot::Plot& plot)
{
    const std::int16_t minimum = slot(SortField, m);
    plot.doClearPoint(slot(SortField, m), pos(m));
    plot.doClearPoint(slot(SortField, i), pos(i));
    slot(SortField, m) = slot(SortField, i);
    plot.doSetPoint(slot(SortField, m), pos(m));
    slot(SortField, i) = minimum;
    plot.doSetPoint(slot(SortField, i), pos(i));
    detail::pauseWith(plot, pause);
}

} // namespace

Values SortAuswahl(Values& SortField, plot::Plot& plot)
{
    const std::int32_t U = detail::upperBound(SortField);
    for (std::int32_t i = 0; i <= U - 1; ++i)
        exchange(SortField, i, findMinimum(SortField, i, U), plot);
    return SortField;
}

} // namespace sorting
