// Tests of reading the count: the locale's notation, a half to the even neighbour, 16 bits.
#include "valueset/countreader.h"

#include <QTest>
#include <optional>

namespace {

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);

// One row per locale, with '.' in text standing for the locale's decimal mark.
void addRows(const char* text, std::optional<qint16> count)
{
    for (const QLocale& locale : { german, english }) {
        const QString written
            = QString::fromUtf8(text).replace(QLatin1Char('.'), locale.decimalPoint());
        const QString name = locale.name().left(2) + QStringLiteral(": \"") + written
            + QStringLiteral("\" -> ") + (count ? QString::number(*count) : QStringLiteral("none"));
        QTest::newRow(qPrintable(name))
            << locale << written << count.has_value() << count.value_or(0);
    }
}

} // namespace

class TestCountReader : public QObject
{
    Q_OBJECT

private slots:
    void readCount_data();
    void readCount();
    void countAllowed_data();
    void countAllowed();
};

void TestCountReader::readCount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint16>("count");

    addRows("159", 159);
    addRows(" 20 ", 20);
    addRows("10.5", 10);
    addRows("9.5", 10);
    addRows("8.5", 8);
    addRows("650.5", 650);
    addRows("651", 651);
    addRows("9", 9);
    addRows("32767", 32767);
    addRows("-32768.5", -32768);
    addRows("32767.5", std::nullopt);
    addRows("32768", std::nullopt);
    addRows("-32769", std::nullopt);
    addRows("", std::nullopt);
    addRows("   ", std::nullopt);
    addRows("abc", std::nullopt);
    addRows("20abc", std::nullopt);
    addRows("nan", std::nullopt);
    addRows("inf", std::nullopt);
    addRows("-inf", std::nullopt);
    addRows("1e309", std::nullopt);
}

void TestCountReader::readCount()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint16, count);

    const std::optional<std::int16_t> read = valueset::readCount(text, locale);

    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(*read, count);
}

void TestCountReader::countAllowed_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("9 is refused") << true << qint16(9) << false;
    QTest::newRow("10 is allowed") << true << qint16(10) << true;
    QTest::newRow("650 is allowed") << true << qint16(650) << true;
    QTest::newRow("651 is refused") << true << qint16(651) << false;
    QTest::newRow("-32768 is refused") << true << qint16(-32768) << false;
    QTest::newRow("no number is refused") << false << qint16(0) << false;
}

void TestCountReader::countAllowed()
{
    QFETCH(bool, present);
    QFETCH(qint16, count);
    QFETCH(bool, allowed);
    const auto read = present ? std::optional<std::int16_t>(count) : std::nullopt;
    QCOMPARE(valueset::countAllowed(read), allowed);
}

QTEST_MAIN(TestCountReader)
#include "tst_countreader.moc"
