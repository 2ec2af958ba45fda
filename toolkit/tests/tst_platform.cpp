// Tests of the tick counter the program takes from the platform.
#include "toolkit/tickcounter.h"

#include <QTest>
#include <cstdint>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void tickCountNeverGoesBack();
};

// Readings taken one after another differ by a small unsigned step, across the wrap too.
void TestPlatform::tickCountNeverGoesBack()
{
    toolkit::SystemTickCounter ticks;
    std::uint32_t last = ticks.GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = ticks.GetTickCount();
        // The subtraction is modulo 2^32: from 4294967290 to 4 gives 10 and passes, while a single
        // step back gives 4294967295 and fails.
        QVERIFY2(now - last < 1000u, qPrintable(QString::number(now)));
        last = now;
    }
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
