// Slot access shared by the four sorts: indices as the procedures count them, signed 32-bit.
#pragma once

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

} // namespace sorting::detail
