// Slot access and the exchange shared by the sorts: indices as the procedures count them,
// signed 32-bit.
#pragma once

#include "sorting/pause.h"
#include "sorting/sorting.h"

#include <cstddef>
#include <cstdint>

namespace sorting::detail {

// The array's upper bound; -1 for an array without slots, which makes every sort a no-op.
inline std::int32_t upperBound(const Values& values)
{
    return static_cast<std::int32_t>(values.size()) - 1;
}

inline std::int16_t& slot(Values& values, std::int32_t index)
{
    return values[static_cast<std::size_t>(index)];
}

// Indices stay within -1 to 651, so a position always fits the plot's 16-bit argument.
inline std::int16_t pos(std::int32_t index) { return static_cast<std::int16_t>(index); }

inline void pauseWith(plot::Plot& plot, Pause pause)
{
    if (pause == Pause::Delay2)
        plot.delay2();
    else
        plot.delay();
}

// Slots i and j trade values: both points dark, then slot i stored and painted before j. Equal
// slots or values are drawn and paused the same.
inline void exchange(Values& values, std::int32_t i, std::int32_t j, plot::Plot& plot, Pause pause)
{
    plot.doClearPoint(slot(values, i), pos(i));
    plot.doClearPoint(slot(values, j), pos(j));
    const std::int16_t saved = slot(values, i);
    slot(values, i) = slot(values, j);
    plot.doSetPoint(slot(values, i), pos(i));
    slot(values, j) = saved;
    plot.doSetPoint(slot(values, j), pos(j));
    pauseWith(plot, pause);
}

} // namespace sorting::detail
