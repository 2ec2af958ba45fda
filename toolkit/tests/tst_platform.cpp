// Tests of the random generator and the tick counter the program takes from the platform.
#include "toolkit/random.h"
#include "toolkit/tickcounter.h"

#include <QTest>
#include <cstdint>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void randomStartsWithFixedValues();
    void freshGeneratorsAgree();
    void randomStaysBelowOne();
    void tickCountNeverGoesBack();
};

// Every start of the program must give the same value sets; this pins the engine and the
// derivation of r, so that a change of either is noticed.
void TestPlatform::randomStartsWithFixedValues()
{
    constexpr double twoTo32 = 4294967296.0;
    const double expected[] = { 3499211612.0 / twoTo32, 581869302.0 / twoTo32,
        3890346734.0 / twoTo32, 3586334585.0 / twoTo32, 545404204.0 / twoTo32 };
    toolkit::Random random;
    for (const double r : expected)
        QCOMPARE(random.next(), r);
}

void TestPlatform::freshGeneratorsAgree()
{
    toolkit::Random first;
    toolkit::Random second;
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(first.next(), second.next());
}

void TestPlatform::randomStaysBelowOne()
{
    toolkit::Random random;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.next();
        QVERIFY2(r >= 0.0 && r < 1.0, qPrintable(QString::number(r, 'g', 17)));
    }
}

// Readings taken one after another differ by a small unsigned step, across the wrap too.
void TestPlatform::tickCountNeverGoesBack()
{
    toolkit::SystemTickCounter ticks;
    std::uint32_t last = ticks.GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = ticks.GetTickCount();
        QVERIFY2(static_cast<std::uint32_t>(now - last) < 1000u, qPrintable(QString::number(now)));
        last = now;
    }
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
