// Reads the count text as a number of the user's locale, rounded to a whole number.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace valueset {

constexpr std::int16_t minCount = 10;
constexpr std::int16_t maxCount = 650;

// The text as a 16-bit whole number, a half rounded to the even neighbour; nothing for a
// text that is no number of the locale or lies outside -32768 to 32767.
std::optional<std::int16_t> readCount(const QString& text, const QLocale& locale);

// The one check of input: a count from 10 to 650.
bool countAllowed(std::optional<std::int16_t> count);

} // namespace valueset
