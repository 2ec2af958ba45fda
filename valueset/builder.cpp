// The fill of a new value set.
#include "valueset/builder.h"

#include "valueset/random.h"

#include <cmath>
#include <cstdint>

namespace valueset {

// Fills a value set by trial: buildValues draws until isInArray no longer finds the candidate, and
// the zeros in slot N and the unfilled slots keep 0 from ever being stored as a drawn value.
bool isInArray(const Values& arrValues, const std::int16_t& Wert)
{
    const auto upper = static_cast<std::int16_t>(static_cast<int>(arrValues.size()) - 1);
    for (std::int16_t j = 0; j <= upper; ++j) {
        if (arrValues[static_cast<std::size_t>(j)] == Wert)
            return true;
    }
    return false;
}

Values buildValues(std::int16_t N, Random& random)
{
    Values arrValues(static_cast<std::size_t>(N) + 1, 0);
    std::int16_t candidate = 0;
    for (std::int16_t i = 0; i < N; ++i) {
        while (isInArray(arrValues, candidate)) {
            const double r = random.next();
            // For N = 10 the first draw, about 0.8147, gives 11 * 0.8147 = 8.96, so 8.
            candidate = static_cast<std::int16_t>(std::floor((N + 1) * r));
        }
        arrValues[static_cast<std::size_t>(i)] = candidate;
    }
    return arrValues;
}

} // namespace valueset
