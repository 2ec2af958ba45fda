// Locale-aware parsing with round-half-to-even, refusing what is no finite number.
#include "valueset/countreader.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace valueset {

namespace {

// The nearest whole number, a half to the even one: adding 2^52 rounds a double. libm's nearbyint
// brought 60 kB in for one call; x87, keeping the fraction, still needs it.
double nearestWhole(double number)
{
    if constexpr (FLT_EVAL_METHOD != 0)
        return std::nearbyint(number);
    constexpr double noFraction = 4503599627370496.0; // 2^52
    const double magnitude = std::fabs(number);
    if (!(magnitude < noFraction))
        return number;
    return std::copysign((magnitude + noFraction) - noFraction, number);
}

// The fraction digits of a text the locale has already accepted as a number: exponent applied,
// signs, group separators and the decimal mark dropped.
QString fractionDigits(const QString& text, const QLocale& locale)
{
    QString digits;
    qsizetype point = -1;
    int exponent = 0;
    bool inExponent = false;
    bool negativeExponent = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && !inExponent) {
            digits += QChar(u'0' + c.digitValue());
        } else if (c.isDigit()) {
            exponent = std::min(exponent * 10 + c.digitValue(), 100000);
        } else if (text.mid(i).startsWith(locale.decimalPoint())) {
            point = digits.size();
            i += locale.decimalPoint().size() - 1;
        } else if (c.toLower() == u'e' || text.mid(i).startsWith(locale.exponential())) {
            inExponent = true;
        } else if (inExponent && text.mid(i).startsWith(locale.negativeSign())) {
            negativeExponent = true;
        }
    }
    if (point < 0)
        point = digits.size();
    const qsizetype shifted = point + (negativeExponent ? -exponent : exponent);
    if (shifted >= digits.size())
        return {};
    if (shifted < 0)
        return QString(-shifted, u'0') + digits;
    return digits.mid(shifted);
}

// A double that lies exactly on a half may stand for a text just above or below it
// ("11.4999999999999999" reads as 11.5): the text's own digits say which way it rounds.
double roundHalfByText(double number, const QString& text, const QLocale& locale)
{
    QString fraction = fractionDigits(text, locale);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction == QStringLiteral("5"))
        return nearestWhole(number); // a true half: to the even neighbour
    const double magnitude = std::floor(std::fabs(number));
    return std::copysign(fraction > QStringLiteral("5") ? magnitude + 1 : magnitude, number);
}

} // namespace

std::optional<std::int16_t> readCount(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // A whole number is read as one: the locale means the same by it, and a double's reading brings
    // Qt's conversion tables (20 kB) into memory.
    const qlonglong integer = locale.toLongLong(trimmed, &ok);
    if (ok) {
        if (integer < -32768 || integer > 32767)
            return std::nullopt;
        return static_cast<std::int16_t>(integer);
    }
    const double number = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    double whole = nearestWhole(number);
    if (std::fabs(number - std::trunc(number)) == 0.5)
        whole = roundHalfByText(number, trimmed, locale);
    if (whole < -32768.0 || whole > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

bool countAllowed(std::optional<std::int16_t> count)
{
    return count && *count >= minCount && *count <= maxCount;
}

} // namespace valueset
