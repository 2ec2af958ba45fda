// The tick counter the pauses read.
#include "toolkit/tickcounter.h"

#include <QString>
#include <QTest>
#include <cstdint>

class TestTickCounter : public QObject
{
    Q_OBJECT

private slots:
    void tickCountNeverGoesBack();
};

// Readings taken one after another differ by a small unsigned step: the count never goes back.
void TestTickCounter::tickCountNeverGoesBack()
{
    toolkit::SystemTickCounter ticks;
    std::uint32_t last = ticks.GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = ticks.GetTickCount();
        QVERIFY2(now - last < 1000u, qPrintable(QString::number(now)));
        last = now;
    }
}

QTEST_GUILESS_MAIN(TestTickCounter)
#include "tst_tickcounter.moc"
