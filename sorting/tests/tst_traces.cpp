// The worked examples of the four sorts, call by call, and the counts and gaps of larger arrays.
#include "recordingplot.h"
#include "sorting/sorting.h"

#include <QTest>
#include <algorithm>
#include <numeric>

using namespace sortingtest;
using valueset::Values;

namespace {

// SortQuickSort is overloaded, so its plain address does not tell a templated table cell which
// overload is meant. This wrapper has a single signature, the one Procedure expects.
Values quickSortWhole(Values& vSort, plot::Plot& plot)
{
    return sorting::SortQuickSort(vSort, plot);
}

// Slot i holds value i, which lets an expected trace use the same number for slot and value. The
// start value is 16-bit like the slots, so slotCount must not exceed 32768.
Values ascending(int slotCount)
{
    Values values(static_cast<std::size_t>(slotCount));
    std::iota(values.begin(), values.end(), std::int16_t { 0 });
    return values;
}

// Slot i holds slotCount - 1 - i, so 8 slots read 7 down to 0 and each pair of slots is out of
// order.
Values descending(int slotCount)
{
    Values values = ascending(slotCount);
    std::reverse(values.begin(), values.end());
    return values;
}

// Slot i exchanged with itself: blanked twice, painted twice in place, and paused.
Trace selfExchange(std::int16_t i, std::int16_t value)
{
    // The same slot and value go in on both sides. The pause is delay, as in the quicksort rows
    // that use this helper.
    return exchange(i, value, i, value, delay());
}

} // namespace

// Qt Test runs each test slot once for every row that the slot of the same name ending in _data
// adds. Each run fetches its own copy of the row, so sorting an input in place does not touch the
// table.
class TestTraces : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void storesBetweenPaints_data();
    void storesBetweenPaints();
    void exchangeCounts_data();
    void exchangeCounts();
    void shellSortGaps_data();
    void shellSortGaps();
    void quickSortPivot_data();
    void quickSortPivot();
};

// Each row pairs an input with the exact sequence of plot calls, so a change in drawing order
// fails even when the array still ends up sorted.
void TestTraces::workedExamples_data()
{
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<Values>("input");
    QTest::addColumn<Values>("sorted");
    QTest::addColumn<Trace>("trace");

    // These rows end each exchange with delay2; the rows of the other three procedures end it with
    // delay.
    const Procedure austausch = &sorting::SortAustausch;
    QTest::newRow("SortAustausch: one slot")
        << austausch << Values { 5 } << Values { 5 } << Trace {};
    QTest::newRow("SortAustausch: two slots, descending")
        << austausch << Values { 2, 1 } << Values { 1, 2 }
        << Trace { blank(2, 0), blank(1, 1), paint(1, 0), paint(2, 1), delay2() };
    QTest::newRow("SortAustausch: two slots, ascending")
        << austausch << Values { 1, 2 } << Values { 1, 2 } << Trace {};
    // With i at 0, 3 against 3 stays put and 3 against 1 trades slots 0 and 2. The array is then
    // 1, 3, 3, and the last comparison, 3 against 3, trades nothing.
    QTest::newRow("SortAustausch: equal values never trade")
        << austausch << Values { 3, 3, 1 } << Values { 1, 3, 3 }
        << Trace { blank(3, 0), blank(1, 2), paint(1, 0), paint(3, 2), delay2() };

    // This sort has its own exchange: the slot where the minimum was found is blanked and painted
    // before slot i, the reverse of the shared exchange. The traces are therefore spelled out
    // instead of built with exchange().
    const Procedure auswahl = &sorting::SortAuswahl;
    QTest::newRow("SortAuswahl: one slot") << auswahl << Values { 5 } << Values { 5 } << Trace {};
    QTest::newRow("SortAuswahl: two slots, descending")
        << auswahl << Values { 2, 1 } << Values { 1, 2 }
        << Trace { blank(1, 1), blank(2, 0), paint(2, 1), paint(1, 0), delay() };
    QTest::newRow("SortAuswahl: two slots, ascending, slot 0 with itself")
        << auswahl << Values { 1, 2 } << Values { 1, 2 }
        << Trace { blank(1, 0), blank(1, 0), paint(1, 0), paint(1, 0), delay() };
    // The first minimum is taken from slot 1, not slot 2, which leaves 1, 3, 1. The second step
    // then finds the remaining 1 in slot 2 and trades it with the 3 in slot 1.
    QTest::newRow("SortAuswahl: leftmost of equal minima")
        << auswahl << Values { 3, 1, 1 } << Values { 1, 1, 3 }
        << Trace { blank(1, 1), blank(3, 0), paint(3, 1), paint(1, 0), delay(), blank(1, 2),
               blank(3, 1), paint(3, 2), paint(1, 1), delay() };

    const Procedure shell = &sorting::ShellSort;
    QTest::newRow("ShellSort: one slot") << shell << Values { 5 } << Values { 5 } << Trace {};
    // An upper bound of 1 halves to a gap of 0, so no pass runs at all.
    QTest::newRow("ShellSort: two slots, descending, gap 0")
        << shell << Values { 2, 1 } << Values { 2, 1 } << Trace {};
    QTest::newRow("ShellSort: two slots, ascending")
        << shell << Values { 1, 2 } << Values { 1, 2 } << Trace {};
    QTest::newRow("ShellSort: three slots, descending")
        << shell << Values { 3, 2, 1 } << Values { 1, 2, 3 }
        << Trace { blank(3, 0), blank(2, 1), paint(2, 0), paint(3, 1), delay() }
            + exchange(1, 3, 2, 1, delay()) + exchange(0, 2, 1, 1, delay());
    QTest::newRow("ShellSort: insertion walks the chain down to slot 0")
        << shell << Values { 2, 3, 4, 1 } << Values { 1, 2, 3, 4 }
        << exchange(2, 4, 3, 1, delay()) + exchange(1, 3, 2, 1, delay())
            + exchange(0, 2, 1, 1, delay());
    // U is 5, so the first gap is 2. Slot 5's value 2 trades with the 6 in slot 3, then with the 4
    // in slot 1. The array is then in order and the gap 1 pass makes no call.
    QTest::newRow("ShellSort: gap 2 insertion steps down its chain by the gap")
        << shell << Values { 1, 4, 3, 6, 5, 2 } << Values { 1, 2, 3, 4, 5, 6 }
        << exchange(3, 6, 5, 2, delay()) + exchange(1, 4, 3, 2, delay());
    QTest::newRow("ShellSort: equal values never trade")
        << shell << Values { 3, 1, 3, 1 } << Values { 1, 1, 3, 3 }
        << exchange(0, 3, 1, 1, delay()) + exchange(2, 3, 3, 1, delay())
            + exchange(1, 3, 2, 1, delay());
    // The first gap is 4. After slots 2 and 6 trade, stepping down from 2 by 4 would give -2, so
    // the index becomes 0. Slots 0 and 4 hold 0 and 4, and the insertion ends without another
    // event.
    QTest::newRow("ShellSort: U 8, slots 2 and 6, then 0 and 4 in order")
        << shell << Values { 0, 1, 6, 3, 4, 5, 2, 7, 8 } << ascending(9)
        << exchange(2, 6, 6, 2, delay());

    const Procedure quick = &quickSortWhole;
    // The range 0 to 0 is not empty, so the loop body runs once and exchanges the pivot slot with
    // itself. An empty trace would be wrong here, unlike for the other three sorts.
    QTest::newRow("SortQuickSort: one slot")
        << quick << Values { 7 } << Values { 7 }
        << Trace { blank(7, 0), blank(7, 0), paint(7, 0), paint(7, 0), delay() };
    QTest::newRow("SortQuickSort: two slots, descending")
        << quick << Values { 2, 1 } << Values { 1, 2 }
        << Trace { blank(2, 0), blank(1, 1), paint(1, 0), paint(2, 1), delay() };
    QTest::newRow("SortQuickSort: two slots, ascending")
        << quick << Values { 1, 2 } << Values { 1, 2 } << selfExchange(0, 1);
    QTest::newRow("SortQuickSort: equal values stop both scans and trade")
        << quick << Values { 2, 2 } << Values { 2, 2 } << exchange(0, 2, 1, 2, delay());
    // Ranges 0-7, 0-3, 0-1, 5-7 in this order, each with its pivot slot exchanged with itself.
    QTest::newRow("SortQuickSort: eight slots, ascending")
        << quick << ascending(8) << ascending(8)
        << selfExchange(4, 4) + selfExchange(2, 2) + selfExchange(0, 0) + selfExchange(6, 6);
    // The pivot is the 3 in slot 4. Four exchanges from the outside inwards put the whole array in
    // order, leaving i at 4 and j at 3. The rest are self-exchanges: range 0-3 at slot 2, 0-1 at
    // 0, 4-7 at 6 and 4-5 at 4.
    QTest::newRow("SortQuickSort: eight slots, descending")
        << quick << descending(8) << ascending(8)
        << exchange(0, 7, 7, 0, delay()) + exchange(1, 6, 6, 1, delay())
            + exchange(2, 5, 5, 2, delay()) + exchange(3, 4, 4, 3, delay()) + selfExchange(2, 2)
            + selfExchange(0, 0) + selfExchange(6, 6) + selfExchange(4, 4);
}

void TestTraces::workedExamples()
{
    QFETCH(Procedure, procedure);
    QFETCH(Values, input);
    QFETCH(Values, sorted);
    QFETCH(Trace, trace);

    RecordingPlot plot;
    // The procedure sorts input itself and also returns a copy, so both are compared with the
    // expected array below.
    const Values result = procedure(input, plot);
    compareTraces(plot.trace(), trace);
    QCOMPARE(input, sorted);
    QCOMPARE(result, sorted);
}

void TestTraces::storesBetweenPaints_data()
{
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<Values>("input");
    // One snapshot for each plot call of the exchange: two blanks, two paints, one pause.
    QTest::addColumn<QList<Values>>("arrays");

    // Both points are blanked before either slot changes, and the first slot is stored and
    // painted before the second is stored.
    const QList<Values> twoSlots { { 2, 1 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 1, 2 } };
    QTest::newRow("SortAustausch: two slots, descending")
        << &sorting::SortAustausch << Values { 2, 1 } << twoSlots;
    // Slot 1 is stored first here, so the array passes through 2, 2 where the shared exchange
    // passes through 1, 1.
    QTest::newRow("SortAuswahl: two slots, descending")
        << &sorting::SortAuswahl << Values { 2, 1 }
        << QList<Values> { { 2, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 1, 2 } };
    QTest::newRow("ShellSort: three slots, one exchange")
        << &sorting::ShellSort << Values { 2, 1, 3 }
        << QList<Values> { { 2, 1, 3 }, { 2, 1, 3 }, { 1, 1, 3 }, { 1, 2, 3 }, { 1, 2, 3 } };
    QTest::newRow("SortQuickSort: two slots, descending")
        << &quickSortWhole << Values { 2, 1 } << twoSlots;
}

// The array as it stands at each call of the plot, for a single exchange.
void TestTraces::storesBetweenPaints()
{
    QFETCH(Procedure, procedure);
    QFETCH(Values, input);
    QFETCH(QList<Values>, arrays);

    RecordingPlot plot;
    QList<Values> seen;
    // The lambda holds input by reference and the sort works on that same object, so each append
    // copies the array as it stands in mid-exchange.
    plot.onEvent = [&seen, &input](const PlotEvent&) { seen.append(input); };
    procedure(input, plot);
    QCOMPARE(seen, arrays);
}

void TestTraces::exchangeCounts_data()
{
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<Values>("input");
    QTest::addColumn<int>("exchanges");

    const Procedure auswahl = &sorting::SortAuswahl;
    // Selection sort exchanges once for each position but the last, whatever the values, so 50
    // slots give 49 in all three rows.
    QTest::newRow("SortAuswahl: 50 slots, ascending") << auswahl << ascending(50) << 49;
    QTest::newRow("SortAuswahl: 50 slots, descending") << auswahl << descending(50) << 49;
    QTest::newRow("SortAuswahl: 50 slots, all equal") << auswahl << Values(50, 4) << 49;
    // Each pass over a descending array leaves the remaining slots descending, so every comparison
    // trades: 29 + 28 + ... + 1 = 435.
    QTest::newRow("SortAustausch: 30 slots, descending")
        << &sorting::SortAustausch << descending(30) << 30 * 29 / 2;
    QTest::newRow("SortAustausch: 30 slots, ascending")
        << &sorting::SortAustausch << ascending(30) << 0;
    QTest::newRow("ShellSort: 651 slots, ascending") << &sorting::ShellSort << ascending(651) << 0;
}

void TestTraces::exchangeCounts()
{
    QFETCH(Procedure, procedure);
    QFETCH(Values, input);
    QFETCH(int, exchanges);

    RecordingPlot plot;
    procedure(input, plot);
    // An exchange pauses exactly once, so counting pauses counts exchanges, including a slot's
    // exchange with itself.
    QCOMPARE(std::count_if(plot.trace().cbegin(), plot.trace().cend(), isPause), exchanges);
    // Every exchange is two blanks, two paints and its pause.
    QCOMPARE(plot.trace().size(), 5 * exchanges);
}

void TestTraces::shellSortGaps_data()
{
    QTest::addColumn<int>("upperBound");
    QTest::addColumn<QList<int>>("gaps");

    QTest::newRow("U 10") << 10 << QList<int> { 5, 2, 1 };
    // Each gap is the previous one halved and rounded down, starting from 159 / 2 = 79. Starting
    // from the 160 slots would give 80.
    QTest::newRow("U 159, not 80 first") << 159 << QList<int> { 79, 39, 19, 9, 4, 2, 1 };
    QTest::newRow("U 650") << 650 << QList<int> { 325, 162, 81, 40, 20, 10, 5, 2, 1 };
}

// A descending array makes exchanges in every pass, so the distance between the two slots of
// each exchange, collapsed over runs, is the gap sequence itself.
void TestTraces::shellSortGaps()
{
    QFETCH(int, upperBound);
    QFETCH(QList<int>, gaps);

    Values values = descending(upperBound + 1);
    RecordingPlot plot;
    sorting::ShellSort(values, plot);
    QList<int> distances;
    // Each exchange records five events, the first two being the blanks of the lower and the upper
    // slot. Their index difference is the gap: with U 10 the first exchange joins slots 0 and 5.
    // Another number of events per exchange would throw this stride out of step.
    for (qsizetype k = 0; k + 1 < plot.trace().size(); k += 5) {
        const int distance = plot.trace()[k + 1].index - plot.trace()[k].index;
        // Gaps only shrink, so a new distance marks a new pass. The empty check comes first
        // because last() needs an element.
        if (distances.isEmpty() || distances.last() != distance)
            distances.append(distance);
    }
    QCOMPARE(distances, gaps);
}

void TestTraces::quickSortPivot_data()
{
    QTest::addColumn<bool>("boundsGiven");
    QTest::addColumn<int>("lngStart");
    QTest::addColumn<int>("lngEnd");
    QTest::addColumn<int>("pivot");

    QTest::newRow("0 to 1") << true << 0 << 1 << 0;
    QTest::newRow("2 to 3") << true << 2 << 3 << 2;
    // The midpoint 3.5 goes up to the even slot 4, while 2.5 in the row above goes down to 2.
    // Together the rows tell this rounding from always rounding up or down.
    QTest::newRow("3 to 4") << true << 3 << 4 << 4;
    QTest::newRow("1 to 4") << true << 1 << 4 << 2;
    QTest::newRow("0 to 5") << true << 0 << 5 << 2;
    QTest::newRow("0 to 7, not 3") << true << 0 << 7 << 4;
    QTest::newRow("0 to 10") << true << 0 << 10 << 5;
    QTest::newRow("0 to 159, not 79") << true << 0 << 159 << 80;
    QTest::newRow("0 to 650") << true << 0 << 650 << 325;
    // Here the bounds only size the array and document the range; the call itself passes none.
    QTest::newRow("160 slots, bounds left out") << false << 0 << 159 << 80;
    QTest::newRow("651 slots, bounds left out") << false << 0 << 650 << 325;
}

// On an ascending array both scans stop at the pivot slot, so the first exchange names it.
void TestTraces::quickSortPivot()
{
    QFETCH(bool, boundsGiven);
    QFETCH(int, lngStart);
    QFETCH(int, lngEnd);
    QFETCH(int, pivot);

    // The array starts at slot 0 even when lngStart is higher, so value and index still agree
    // inside the sorted range.
    Values values = ascending(lngEnd + 1);
    RecordingPlot plot;
    if (boundsGiven)
        sorting::SortQuickSort(values, plot, lngStart, lngEnd);
    else
        sorting::SortQuickSort(values, plot);
    const auto slot = static_cast<std::int16_t>(pivot);
    // first(5) needs at least five events. Later events come from the recursive calls and are not
    // compared.
    QVERIFY(plot.trace().size() >= 5);
    compareTraces(plot.trace().first(5), selfExchange(slot, slot));
}

// No application object is needed, since the recording plot neither draws nor waits.
QTEST_APPLESS_MAIN(TestTraces)
#include "tst_traces.moc"

#include <cstdint>
