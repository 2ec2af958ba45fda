// Fuzzes the count reader: any text, German and English, never crashes, and a plain decimal
// text reads exactly as decimal arithmetic rounds it, a half to the even neighbour.
#include "valueset/countreader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The nearest whole number to sign, whole digits and fraction digits, in decimal.
std::optional<std::int16_t> roundDecimal(bool negative, QString whole, const QString& fraction)
{
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 6)
        return std::nullopt;
    long magnitude = whole.isEmpty() ? 0 : whole.toLong();
    QString rest = fraction;
    while (rest.endsWith(u'0'))
        rest.chop(1);
    const bool half = rest == QStringLiteral("5");
    if (rest > QStringLiteral("5") || (half && magnitude % 2 == 1))
        ++magnitude;
    const long value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Blanks, a sign, digits, and perhaps the locale's decimal mark with more digits: nothing that
// needs grouping or an exponent, so decimal arithmetic can tell the answer.
std::optional<std::optional<std::int16_t>> expected(const QString& text, const QLocale& locale)
{
    static const QRegularExpression plainDot(
        QStringLiteral("^ *([-+]?)([0-9]{1,24})(?:\\.([0-9]{0,24}))? *$"));
    static const QRegularExpression plainComma(
        QStringLiteral("^ *([-+]?)([0-9]{1,24})(?:,([0-9]{0,24}))? *$"));
    const QRegularExpression& plain
        = locale.decimalPoint() == QStringLiteral(",") ? plainComma : plainDot;
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return roundDecimal(
        match.captured(1) == QStringLiteral("-"), match.captured(2), match.captured(3));
}

void check(const QString& text, const QLocale& locale)
{
    const std::optional<std::int16_t> count = valueset::readCount(text, locale);
    if (valueset::countAllowed(count) && (*count < 10 || *count > 650))
        std::abort();
    if (count != valueset::readCount(text, locale))
        std::abort();
    if (const auto decimal = expected(text, locale); decimal && *decimal != count)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    // The same bytes as UTF-8 and as UTF-16, so that all of Unicode comes up; copied first,
    // since the fuzzer's bytes need not be aligned for 16-bit units.
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    for (const QString& text : { QString::fromUtf8(bytes, length),
             QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())) }) {
        check(text, german);
        check(text, english);
    }
    return 0;
}
