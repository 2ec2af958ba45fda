// Tests of the pump's wait on the real event loop: it agrees with the tick counter, sleeps
// instead of spinning, and lets a close request end it.
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/tickcounter.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdint>

using namespace std::chrono_literals;
using toolkit::SystemTickCounter;

class TestWaiting : public QObject
{
    Q_OBJECT

private slots:
    void instantOfTickBeginsIt_data();
    void instantOfTickBeginsIt();
    void waitSleepsToTheTick_data();
    void waitSleepsToTheTick();
    void closeEndsTheWait();
};

void TestWaiting::instantOfTickBeginsIt_data()
{
    QTest::addColumn<int>("offset");

    QTest::newRow("5 ahead") << 5;
    QTest::newRow("1 ahead") << 1;
    QTest::newRow("the current tick") << 0;
    QTest::newRow("3 behind") << -3;
    QTest::newRow("a day ahead") << 86400000;
}

// The wait arms its alarm at this instant, so it must be the very nanosecond at which the
// counter reads tick, on the clock the counter reads.
void TestWaiting::instantOfTickBeginsIt()
{
    QFETCH(int, offset);
    SystemTickCounter ticks;
    const std::uint32_t tick = ticks.GetTickCount() + static_cast<std::uint32_t>(offset);
    const auto now = SystemTickCounter::Clock::now();
    const auto instant = SystemTickCounter::instantOf(tick);

    const auto since = instant.time_since_epoch();
    QCOMPARE(since % 1ms, SystemTickCounter::Clock::duration::zero());
    QCOMPARE(
        static_cast<std::uint32_t>(std::chrono::floor<std::chrono::milliseconds>(since).count()),
        tick);
    QVERIFY(instant - now <= std::chrono::milliseconds(offset));
    QVERIFY(instant - now > std::chrono::milliseconds(offset) - 2ms);
}

void TestWaiting::waitSleepsToTheTick_data()
{
    QTest::addColumn<int>("ahead");

    QTest::newRow("5 ms") << 5;
    QTest::newRow("40 ms") << 40;
    QTest::newRow("a tick already begun") << 0;
    QTest::newRow("a tick long past") << -1000;
}

// A wait that spun would come back thousands of times before the tick; one that slept comes
// back once, or a few times if some event came first, and never before the tick on its own.
void TestWaiting::waitSleepsToTheTick()
{
    QFETCH(int, ahead);
    toolkit::Form form;
    toolkit::QtEventPump pump(form);
    SystemTickCounter ticks;
    const std::uint32_t tick = ticks.GetTickCount() + static_cast<std::uint32_t>(ahead);

    int wakes = 0;
    while (static_cast<std::int32_t>(ticks.GetTickCount() - tick) < 0) {
        pump.waitUntil(tick);
        ++wakes;
        QVERIFY2(wakes < 20, "the wait spins");
    }
    if (ahead > 0)
        QVERIFY(wakes >= 1);
    const auto late = static_cast<std::int32_t>(ticks.GetTickCount() - tick);
    QVERIFY2(ahead <= 0 || late < 50, qPrintable(QString::number(late)));
}

// The close request comes in while the pump sleeps; the wait must end with the latch at once,
// long before its tick.
void TestWaiting::closeEndsTheWait()
{
    toolkit::Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    toolkit::QtEventPump pump(form);
    SystemTickCounter ticks;
    const std::uint32_t tick = ticks.GetTickCount() + 10000;
    QTimer::singleShot(20ms, &form, [&form] { form.close(); });

    QElapsedTimer clock;
    clock.start();
    bool aborted = false;
    try {
        while (clock.elapsed() < 10000)
            pump.waitUntil(tick);
    } catch (const toolkit::CommandAborted&) {
        aborted = true;
    }
    QVERIFY(aborted);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestWaiting)
#include "tst_waiting.moc"
