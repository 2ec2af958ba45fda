// Tests of reading the count: the locale's notation, a half to the even neighbour, 16 bits.
#include "valueset/countreader.h"
#include "valueset/tests/counttexts.h"

#include <QTest>
#include <optional>

// Runs readCount over the shared table of texts in both locales, and countAllowed over the edges
// of its range. Qt Test calls the slot ending in _data first, then runs the slot of the same name
// once for each row, which fetches its columns by name.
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

    counttexts::forEachRow([](const QString& name, const QLocale& locale, const QString& text,
                               std::optional<qint16> count) {
        // The optional is split into two plain columns; the 0 put in for a missing number is not
        // compared.
        QTest::newRow(qPrintable(name)) << locale << text << count.has_value() << count.value_or(0);
    });
}

void TestCountReader::readCount()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint16, count);

    const std::optional<std::int16_t> read = valueset::readCount(text, locale);

    QCOMPARE(read.has_value(), readable);
    // A failed QCOMPARE leaves the function, so read holds a number whenever this branch is taken.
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
    // Joins the columns again, so the last row passes an empty optional and not its 0.
    const auto read = present ? std::optional<std::int16_t>(count) : std::nullopt;
    QCOMPARE(valueset::countAllowed(read), allowed);
}

QTEST_MAIN(TestCountReader)
#include "tst_countreader.moc"

#include <cstdint>
