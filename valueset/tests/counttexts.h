// The count texts that both the reader's tests and the window's tests read: what a user may
// type or paste into the count field, and the number each text reads as in English and German.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace counttexts {

// Holds one table of count texts with the result expected in two fixed locales, and walks it for
// the tests. all() builds the table anew at each call, and forEachRow hands every entry to a
// callable once per locale, so a text added to the table is tried in both. The locales are named
// outright, so the results do not hang on the settings of the machine. An empty optional means
// that no number may come back; 9 and 651 still carry a number, because the table tells what a
// text reads as, not whether the count is allowed.
inline const QLocale english(QLocale::English, QLocale::UnitedStates);
inline const QLocale german(QLocale::German, QLocale::Germany);

// The table fills the fields by position, so their order matters: english and german have the same
// type, and two swapped results would still compile. Point and comma change roles between the
// locales, which is why one text needs two results.
struct CountText
{
    const char* name; // says the case; a row is named "en: " or "de: " and this
    QString text;
    std::optional<qint16> english; // nothing: no number of the locale, or beyond 16 bits
    std::optional<qint16> german;
};

inline QList<CountText> all()
{
    const std::nullopt_t none = std::nullopt;
    // Many rows stand in pairs on either side of a limit. A half goes to the even neighbour, so
    // 32767.5 becomes 32768 and no longer fits 16 bits, while -32768.5 becomes -32768 and still
    // does.
    return {
        { "159, the starting count", "159", 159, 159 },
        { "10, the smallest count", "10", 10, 10 },
        { "650, the largest count", "650", 650, 650 },
        { "9, one below the range", "9", 9, 9 },
        { "651, one above the range", "651", 651, 651 },
        { "blanks around 20", " 20 ", 20, 20 },
        { "tab and newline around 20", "\t20\n", 20, 20 },
        { "plus sign +20", "+20", 20, 20 },
        { "negative -5", "-5", -5, -5 },
        { "1,000 leading zeros then 20", QString(1000, u'0') + "20", 20, 20 },
        { "10.5: English half to even, German bad grouping", "10.5", 10, none },
        { "10,5: German half to even, English bad grouping", "10,5", none, 10 },
        { "9.5: English half to even 10", "9.5", 10, none },
        { "9,5: German half to even 10", "9,5", none, 10 },
        { "8.5: English half to even 8", "8.5", 8, none },
        { "8,5: German half to even 8", "8,5", none, 8 },
        { "650.5 in English goes to the even 650", "650.5", 650, none },
        { "650,5 in German goes to the even 650", "650,5", none, 650 },
        { "9.4999 is 9 in English", "9.4999", 9, none },
        { "10.6 is 11 in English", "10.6", 11, none },
        { "-7,6 is -8 in German", "-7,6", none, -8 },
        { "just under a half, 11.4999999999999999", "11.4999999999999999", 11, none },
        { "just over a half, 10,5000000000000001", "10,5000000000000001", none, 11 },
        { "1.000: English 1, German 1000", "1.000", 1, 1000 },
        { "exponent, 1e3 is 1000", "1e3", 1000, 1000 },
        { "exponent, 2e1 is 20", "2e1", 20, 20 },
        { "32767, top of 16 bits", "32767", 32767, 32767 },
        { "-32768, bottom of 16 bits", "-32768", -32768, -32768 },
        { "1,000: English 1000, German 1", "1,000", 1000, 1 },
        { "1.000.000: German past 16 bits, English bad grouping", "1.000.000", none, none },
        { "20 nines, past 64 bits", QString(20, u'9'), none, none },
        { "-32768.5 in English, the even bottom of 16 bits", "-32768.5", -32768, none },
        { "-32768,5 in German, the even bottom of 16 bits", "-32768,5", none, -32768 },
        { "32767.5 in English rounds past 16 bits", "32767.5", none, none },
        { "32767,5 in German rounds past 16 bits", "32767,5", none, none },
        { "32768, past 16 bits", "32768", none, none },
        { "40000, far past 16 bits", "40000", none, none },
        { "-32769, below 16 bits", "-32769", none, none },
        { "100,000 nines", QString(100000, u'9'), none, none },
        { "1e309 overflows a double", "1e309", none, none },
        { "empty", "", none, none },
        { "blanks only", "   ", none, none },
        { "letters abc", "abc", none, none },
        { "letters zwanzig", "zwanzig", none, none },
        { "digits then letters", "20abc", none, none },
        { "nan", "nan", none, none },
        { "inf", "inf", none, none },
        { "-inf", "-inf", none, none },
        { "C hex 0x20", "0x20", none, none },
        { "Basic hex &H20", "&H20", none, none },
        { "Arabic-Indic digits 159", QString::fromUtf8("\u0661\u0665\u0669"), none, none },
        { "fullwidth digits 159", QString::fromUtf8("\uff11\uff15\uff19"), none, none },
        { "bell inside 2 0", QString::fromUtf8("2\a0"), none, none },
        { "escape before 20",
            QString::fromUtf8("\x1b"
                              "20"),
            none, none },
        { "NUL after 20", QString("20") + QChar(u'\0'), none, none },
        { "NUL alone", QString(QChar(u'\0')), none, none },
    };
}

// Calls row(name, locale, text, number) twice for each text, English first, then German.
template <class Row> void forEachRow(Row row)
{
    // The list lives only as long as this loop, and entry refers into it, so a callable must copy
    // what it wants to keep.
    for (const CountText& entry : all()) {
        // The prefix keeps the two rows of one text apart in the test's output.
        row(QStringLiteral("en: ") + entry.name, english, entry.text, entry.english);
        row(QStringLiteral("de: ") + entry.name, german, entry.text, entry.german);
    }
}

} // namespace counttexts
