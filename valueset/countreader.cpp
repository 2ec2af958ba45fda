// Locale-aware parsing with round-half-to-even, refusing what is no finite number.
#include "valueset/countreader.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace valueset {

namespace {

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
        return std::nearbyint(number); // a true half: to the even neighbour
    const double magnitude = std::floor(std::fabs(number));
    return std::copysign(fraction > QStringLiteral("5") ? magnitude + 1 : magnitude, number);
}

} // namespace

std::optional<std::int16_t> readCount(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const double number = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    double whole = std::nearbyint(number);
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
