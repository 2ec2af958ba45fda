// Exchange sort: each slot is compared with every slot to its right and takes the smaller value.
#include "sorting/pause.h"
#include "sorting/slots.h"
#include "sorting/sorting.h"

#include <cstdint>

namespace sorting {

namespace {

using detail::slot;

constexpr Pause pause = pauseOf<&SortAustausch>;

} // namespace

Values SortAustausch(Values& SortField, plot::Plot& plot)
{
    const std::int32_t U = detail::upperBound(SortField);
    for (std::int32_t i = 0; i <= U - 1; ++i) {
        for (std::int32_t j = i + 1; j <= U; ++j) {
            // Strictly greater: equal values never trade, and a pair in order costs nothing.
            if (slot(SortField, i) > slot(SortField, j))
                detail::exchange(SortField, i, j, plot, pause);
        }
    }
    return SortField;
}

} // namespace sorting
