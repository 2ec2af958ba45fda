// Shell sort: insertion along chains of slots a gap apart, the gap halving down to 1.
#include "sorting/pause.h"
#include "sorting/slots.h"
#include "sorting/sorting.h"

#include <cstdint>

namespace sorting {

namespace {

using detail::slot;

constexpr Pause pause = pauseOf<&ShellSort>;

// Moves the value in slot i + g down its chain until it meets one not greater than itself.
void insert(Values& SortField, std::int32_t i, std::int32_t g, plot::Plot& plot)
{
    std::int32_t j = i;
    while (j >= 0 && slot(SortField, j) > slot(SortField, j + g)) {
        detail::exchange(SortField, j, j + g, plot, pause);
        // Below g the chain would leave the array; slots 0 and g are in order by then, so the
        // comparison there ends the insertion just as stopping would.
        j = j > g ? j - g : 0;
    }
}

} // namespace

Values ShellSort(Values& SortField, plot::Plot& plot)
{
    const std::int32_t U = detail::upperBound(SortField);
    // The upper bound halved, not the number of slots: 160 slots start with a gap of 79.
    for (std::int32_t g = U / 2; g > 0; g /= 2) {
        for (std::int32_t i = 0; i <= U - g; ++i)
            insert(SortField, i, g, plot);
    }
    return SortField;
}

} // namespace sorting
