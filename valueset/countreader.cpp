// Locale-aware parsing with round-half-to-even, refusing what is no finite number.
#include "valueset/countreader.h"

#include <cfenv>
#include <cmath>

namespace valueset {

std::optional<std::int16_t> readCount(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const double whole = std::nearbyint(number);
    if (whole < -32768.0 || whole > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

bool countAllowed(std::optional<std::int16_t> count)
{
    return count && *count >= minCount && *count <= maxCount;
}

} // namespace valueset
