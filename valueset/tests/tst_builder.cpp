// Tests of making a value set: 1 to N once each and 0 in slot N, the same series every start,
// and of the random generator behind it.
#include "valueset/builder.h"
#include "valueset/random.h"

#include <QTest>
#include <algorithm>
#include <numeric>

using valueset::Values;

class TestBuilder : public QObject
{
    Q_OBJECT

private slots:
    void randomStartsWithFixedValues();
    void freshGeneratorsAgree();
    void randomStaysBelowOne();
    void buildHoldsOneToNAndZero_data();
    void buildHoldsOneToNAndZero();
    void firstBuildOfTenIsFixed();
    void freshGeneratorsGiveSameSeries();
    void buildsInARowDiffer_data();
    void buildsInARowDiffer();
    void isInArray_data();
    void isInArray();
};

// Every start of the program must give the same value sets; this pins the engine and the
// derivation of r, so that a change of either is noticed.
void TestBuilder::randomStartsWithFixedValues()
{
    constexpr double twoTo32 = 4294967296.0;
    const double expected[] = { 3499211612.0 / twoTo32, 581869302.0 / twoTo32,
        3890346734.0 / twoTo32, 3586334585.0 / twoTo32, 545404204.0 / twoTo32 };
    valueset::Random random;
    for (const double r : expected)
        QCOMPARE(random.next(), r);
}

void TestBuilder::freshGeneratorsAgree()
{
    valueset::Random first;
    valueset::Random second;
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(first.next(), second.next());
}

void TestBuilder::randomStaysBelowOne()
{
    valueset::Random random;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.next();
        QVERIFY2(r >= 0.0 && r < 1.0, qPrintable(QString::number(r, 'g', 17)));
    }
}

void TestBuilder::buildHoldsOneToNAndZero_data()
{
    QTest::addColumn<qint16>("N");

    QTest::newRow("smallest count, 10") << qint16(10);
    QTest::newRow("starting count, 159") << qint16(159);
    QTest::newRow("largest count, 650") << qint16(650);
}

void TestBuilder::buildHoldsOneToNAndZero()
{
    QFETCH(qint16, N);
    valueset::Random random;

    Values values = valueset::buildValues(N, random);

    QCOMPARE(values.size(), std::size_t(N) + 1);
    QCOMPARE(values.back(), std::int16_t(0));
    values.pop_back();
    std::sort(values.begin(), values.end());
    Values oneToN(std::size_t(N), 0);
    std::iota(oneToN.begin(), oneToN.end(), std::int16_t(1));
    QCOMPARE(values, oneToN);
}

// The set every start of the program shows first for the count 10: the generator's sequence
// and the whole part of (N + 1) * r together decide it.
void TestBuilder::firstBuildOfTenIsFixed()
{
    valueset::Random random;
    const Values expected { 8, 1, 9, 10, 2, 6, 3, 7, 5, 4, 0 };
    QCOMPARE(valueset::buildValues(10, random), expected);
}

void TestBuilder::freshGeneratorsGiveSameSeries()
{
    valueset::Random first;
    valueset::Random second;
    for (const qint16 N : { qint16(10), qint16(159), qint16(10) })
        QCOMPARE(valueset::buildValues(N, first), valueset::buildValues(N, second));
}

void TestBuilder::buildsInARowDiffer_data()
{
    QTest::addColumn<qint16>("N");

    QTest::newRow("10 twice") << qint16(10);
    QTest::newRow("159 twice") << qint16(159);
    QTest::newRow("650 twice") << qint16(650);
}

// The generator goes on from where the previous build left it.
void TestBuilder::buildsInARowDiffer()
{
    QFETCH(qint16, N);
    valueset::Random random;
    const Values once = valueset::buildValues(N, random);
    QVERIFY(valueset::buildValues(N, random) != once);
}

void TestBuilder::isInArray_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<qint16>("sought");
    QTest::addColumn<bool>("found");

    Values full(651);
    std::iota(full.begin(), full.end() - 1, std::int16_t(1));
    QTest::newRow("in the first slot") << Values { 4, 2, 7, 0 } << qint16(4) << true;
    QTest::newRow("in the last slot") << Values { 4, 2, 7 } << qint16(7) << true;
    QTest::newRow("0 in slots not yet filled") << Values { 3, 0, 0, 0 } << qint16(0) << true;
    QTest::newRow("0 in slot 650 of 651") << full << qint16(0) << true;
    QTest::newRow("650 in slot 649 of 651") << full << qint16(650) << true;
    QTest::newRow("missing value") << Values { 3, 1, 2, 0 } << qint16(9) << false;
    QTest::newRow("missing 651 in a full set") << full << qint16(651) << false;
    QTest::newRow("no slots") << Values {} << qint16(0) << false;
}

void TestBuilder::isInArray()
{
    QFETCH(Values, values);
    QFETCH(qint16, sought);
    QFETCH(bool, found);
    const std::int16_t Wert = sought;
    QCOMPARE(valueset::isInArray(values, Wert), found);
}

QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"

#include <cstdint>
