// Exchange sort: each slot is compared with every slot to its right and takes the smaller value.
#include "sorting/slots.h"
#include "sorting/sorting.h"

namespace sorting {

namespace {

using detail::pos;
using detail::slot;

// Both points go dark before either slot changes; slot i is painted before slot j is stored.
void exchange(Values& SortField, std::int32_t i, std::int32_t j, plot::Plot& plot)
{
    plot.doClearPoint(slot(SortField, i), pos(i));
    plot.doClearPoint(slot(SortField, j), pos(j));
    const std::int16_t saved = slot(SortField, i);
    slot(SortField, i) = slot(SortField, j);
    plot.doSetPoint(slot(SortField, i), pos(i));
    slot(SortField, j) = saved;
    plot.doSetPoint(slot(SortField, j), pos(j));
    plot.delay2();
}

} // namespace

Values SortAustausch(Values& SortField, plot::Plot& plot)
{
    const std::int32_t U = detail::upperBound(SortField);
    for (std::int32_t i = 0; i <= U - 1; ++i) {
        for (std::int32_t j = i + 1; j <= U; ++j) {
            // Strictly greater: equal values never trade, and a pair in order costs nothing.
            if (slot(SortField, i) > slot(SortField, j))
                exchange(SortField, i, j, plot);
        }
    }
    return SortField;
}

} // namespace sorting
