// Tests of the two pauses with a hand-turned tick counter, across the 32-bit wrap.
#include "plot/canvas.h"
#include "plot/pacing.h"
#include "plot/tests/fakes.h"
#include "toolkit/surface.h"

#include <QTest>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {
// Runs one timed pause; a pause that never ends makes the fake pump throw.
bool pauseEnds(fake::Ticks& ticks, fake::Pump& pump)
{
    try {
        plot::delay(ticks, pump);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Every wait between two pumps aims at the tick start + 5, one wait fewer than pumps.
bool waitsAimAtStartPlusFive(const fake::Pump& pump, std::uint32_t start)
{
    if (pump.deadlines.size() + 1 != std::size_t(pump.pumps))
        return false;
    for (const std::uint32_t deadline : pump.deadlines)
        if (deadline != start + 5u)
            return false;
    return true;
}
} // namespace

class TestPacing : public QObject
{
    Q_OBJECT

private slots:
    void delayEndsAtFirstReadingFiveOn_data();
    void delayEndsAtFirstReadingFiveOn();
    void delaySleepsUntilStartPlusFive_data();
    void delaySleepsUntilStartPlusFive();
    void delay2PumpsElevenTimesWithoutClock();
    void canvasPausesAreTheirOwn_data();
    void canvasPausesAreTheirOwn();
};

void TestPacing::delayEndsAtFirstReadingFiveOn_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("step");
    QTest::addColumn<int>("pumps");

    QTest::newRow("from 0, 1 ms steps") << 0u << 1u << 5;
    QTest::newRow("from 1000, 2 ms steps") << 1000u << 2u << 3;
    QTest::newRow("from 0, one 5 ms step") << 0u << 5u << 1;
    QTest::newRow("from 0, a jump of 100") << 0u << 100u << 1;
    QTest::newRow("2 before the wrap, 1 ms steps") << 0xFFFFFFFEu << 1u << 5;
    QTest::newRow("5 before the wrap, 1 ms steps") << 0xFFFFFFFBu << 1u << 5;
    QTest::newRow("last value, 1 ms steps") << 0xFFFFFFFFu << 1u << 5;
    QTest::newRow("2 before the wrap, 3 ms steps") << 0xFFFFFFFEu << 3u << 2;
    QTest::newRow("2 before the wrap, a jump of 100") << 0xFFFFFFFEu << 100u << 1;
    QTest::newRow("16 before the wrap, 16 ms steps") << 0xFFFFFFF0u << 16u << 1;
}

// Each turn reads the clock, then runs the pump; the pause stops with the first reading that
// lies at least 5 ms, as an unsigned 32-bit difference, after the start reading.
void TestPacing::delayEndsAtFirstReadingFiveOn()
{
    QFETCH(quint32, start);
    QFETCH(quint32, step);
    QFETCH(int, pumps);
    fake::Ticks ticks(start, step);
    fake::Pump pump;
    QVERIFY2(pauseEnds(ticks, pump), "the pause did not end");

    QCOMPARE(pump.pumps, pumps);
    QCOMPARE(ticks.readings.size(), std::size_t(pumps) + 1);
    QCOMPARE(ticks.readings.front(), start);
    const auto elapsed = [&](std::size_t i) { return ticks.readings[i] - start; };
    QVERIFY(elapsed(ticks.readings.size() - 1) >= 5u);
    if (ticks.readings.size() > 2)
        QVERIFY(elapsed(ticks.readings.size() - 2) < 5u);
    QVERIFY(waitsAimAtStartPlusFive(pump, start));
}

void TestPacing::delaySleepsUntilStartPlusFive_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("wake");
    QTest::addColumn<int>("pumps");

    QTest::newRow("the alarm ends the one wait, from 0") << 0u << 100u << 2;
    QTest::newRow("the alarm ends the one wait, 2 before the wrap") << 0xFFFFFFFEu << 100u << 2;
    QTest::newRow("the alarm ends the one wait, last value") << 0xFFFFFFFFu << 100u << 2;
    QTest::newRow("an event every 2 ms, 3 before the wrap") << 0xFFFFFFFDu << 2u << 4;
    QTest::newRow("an event every 1 ms, from 1000") << 1000u << 1u << 6;
}

// A clock that stands still while the program runs and moves only while it sleeps: each wait
// ends at an event or at start + 5, and the pause ends with the reading right after that.
void TestPacing::delaySleepsUntilStartPlusFive()
{
    QFETCH(quint32, start);
    QFETCH(quint32, wake);
    QFETCH(int, pumps);
    fake::Ticks ticks(start, 0);
    fake::Pump pump;
    pump.clock = &ticks;
    pump.wake = wake;
    QVERIFY2(pauseEnds(ticks, pump), "the pause did not end");

    QCOMPARE(pump.pumps, pumps);
    QVERIFY(waitsAimAtStartPlusFive(pump, start));
    QCOMPARE(ticks.readings.size(), std::size_t(pumps) + 1);
    QCOMPARE(ticks.readings.back(), start + 5u);
}

void TestPacing::delay2PumpsElevenTimesWithoutClock()
{
    fake::Pump pump;
    plot::delay2(pump);
    QCOMPARE(pump.pumps, 11);
}

void TestPacing::canvasPausesAreTheirOwn_data()
{
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("pumps");
    QTest::addColumn<int>("readings");

    QTest::newRow("delay: five 1 ms turns") << true << 5 << 6;
    QTest::newRow("delay2: eleven pumps, no clock") << false << 11 << 0;
}

// The sorts reach the pauses through the plot interface; each must be the pause it names.
void TestPacing::canvasPausesAreTheirOwn()
{
    QFETCH(bool, timed);
    QFETCH(int, pumps);
    QFETCH(int, readings);
    toolkit::Surface surface(Qt::black);
    fake::Ticks ticks(0xFFFFFFFEu, 1);
    fake::Pump pump;
    plot::Canvas canvas(surface, ticks, pump);
    plot::Plot& plot = canvas;

    if (timed)
        plot.delay();
    else
        plot.delay2();

    QCOMPARE(pump.pumps, pumps);
    QCOMPARE(int(ticks.readings.size()), readings);
}

QTEST_MAIN(TestPacing)
#include "tst_pacing.moc"
