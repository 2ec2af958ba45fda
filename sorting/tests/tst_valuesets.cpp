// The four sorts, through the command table, on value sets as the build makes them.
#include "recordingplot.h"
#include "sorting/commands.h"

#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>

using namespace sortingtest;
using valueset::Values;

namespace {

// The values 1 to N in random order in slots 0 to N - 1, and 0 in slot N.
Values valueSetAsBuilt(int slotCount, std::mt19937& random)
{
    Values values(static_cast<std::size_t>(slotCount));
    std::iota(values.begin(), values.end() - 1, std::int16_t { 1 });
    std::shuffle(values.begin(), values.end() - 1, random);
    values.back() = 0;
    return values;
}

// Watches a sort live: every point names the slot's current value, and at every pause the
// array still holds the same values and the lit pixels show exactly the array. Only the columns
// drawn since the last pause are looked at closely; any other slot must not have changed.
class SortWatcher
{
public:
    SortWatcher(const Values& values, PlotEvent pause)
        : m_values(values)
        , m_shown(values)
        , m_pause(pause)
        , m_slots(static_cast<int>(values.size()))
        , m_lit(static_cast<std::size_t>(m_slots * m_slots), false)
        , m_litInColumn(static_cast<std::size_t>(m_slots), 1)
    {
        for (int k = 0; k < m_slots; ++k)
            m_lit[cell(k, at(values, k))] = true;
    }

    const QString& fault() const { return m_fault; }

    void see(const PlotEvent& event)
    {
        if (!m_fault.isEmpty())
            return;
        if (!isPause(event))
            drawn(event);
        else if (event != m_pause)
            m_fault = QStringLiteral("paused with %1").arg(describe(event));
        else
            paused();
    }

    // The end of the sort counts as one more pause.
    void finished()
    {
        if (m_fault.isEmpty())
            paused();
    }

private:
    static std::int16_t at(const Values& values, int index)
    {
        return values[static_cast<std::size_t>(index)];
    }

    std::size_t cell(int index, int value) const
    {
        return static_cast<std::size_t>(index * m_slots + value);
    }

    void drawn(const PlotEvent& event)
    {
        if (event.index < 0 || event.index >= m_slots || event.value < 0 || event.value >= m_slots
            || at(m_values, event.index) != event.value) {
            m_fault = QStringLiteral("%1 does not name the slot's value").arg(describe(event));
            return;
        }
        const bool lit = event.kind == PlotEvent::Kind::Paint;
        const std::size_t pixel = cell(event.index, event.value);
        m_litInColumn[static_cast<std::size_t>(event.index)] += int(lit) - int(m_lit[pixel]);
        m_lit[pixel] = lit;
        m_touched.push_back(event.index);
    }

    void paused()
    {
        ++m_pauses;
        std::sort(m_touched.begin(), m_touched.end());
        m_touched.erase(std::unique(m_touched.begin(), m_touched.end()), m_touched.end());
        Values before;
        Values after;
        for (const int k : m_touched) {
            if (m_litInColumn[static_cast<std::size_t>(k)] != 1 || !m_lit[cell(k, at(m_values, k))])
                m_fault = QStringLiteral("column %1 wrong at pause %2").arg(k).arg(m_pauses);
            before.push_back(at(m_shown, k));
            after.push_back(at(m_values, k));
            m_shown[static_cast<std::size_t>(k)] = at(m_values, k);
        }
        m_touched.clear();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        if (m_fault.isEmpty() && before != after)
            m_fault = QStringLiteral("values lost or duplicated at pause %1").arg(m_pauses);
        if (m_fault.isEmpty() && m_values != m_shown)
            m_fault = QStringLiteral("a slot changed unseen before pause %1").arg(m_pauses);
    }

    const Values& m_values;
    Values m_shown; // the array as the surface showed it at the last pause
    const PlotEvent m_pause;
    const int m_slots;
    std::vector<bool> m_lit; // pixel (index, value) of the surface
    std::vector<int> m_litInColumn;
    std::vector<int> m_touched; // columns drawn since the last pause
    int m_pauses = 0;
    QString m_fault;
};

} // namespace

class TestValueSets : public QObject
{
    Q_OBJECT

private slots:
    void sortsValueSet_data();
    void sortsValueSet();
    void commandTable_data();
    void commandTable();
};

void TestValueSets::sortsValueSet_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("slotCount");

    QList<int> sizes(20);
    std::iota(sizes.begin(), sizes.end(), 1);
    sizes << 31 << 64 << 100 << 159 << 160 << 161 << 333 << 650 << 651;
    for (int command = 0; command < int(sorting::sortCommands.size()); ++command) {
        const auto& entry = sorting::sortCommands[static_cast<std::size_t>(command)];
        for (const int slotCount : sizes) {
            // Two slots give the Shell sort a gap of 0; its worked example covers that case.
            if (entry.procedure == &sorting::ShellSort && slotCount == 2)
                continue;
            const QByteArray name
                = QByteArray(entry.caption.data(), qsizetype(entry.caption.size())) + ", "
                + QByteArray::number(slotCount) + " slots";
            QTest::newRow(name.constData()) << command << slotCount;
        }
    }
}

void TestValueSets::sortsValueSet()
{
    QFETCH(int, command);
    QFETCH(int, slotCount);

    const auto& entry = sorting::sortCommands[static_cast<std::size_t>(command)];
    std::mt19937 random(20240 + static_cast<unsigned>(slotCount));
    Values values = valueSetAsBuilt(slotCount, random);
    SortWatcher watcher(values, pauseOf(entry.pause));
    RecordingPlot plot;
    plot.onEvent = [&watcher](const PlotEvent& event) { watcher.see(event); };

    const Values result = entry.procedure(values, plot);
    watcher.finished();
    QVERIFY2(watcher.fault().isEmpty(), qPrintable(watcher.fault()));
    Values sorted(static_cast<std::size_t>(slotCount));
    std::iota(sorted.begin(), sorted.end(), std::int16_t { 0 });
    QCOMPARE(values, sorted);
    QCOMPARE(result, values);
}

void TestValueSets::commandTable_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pause");
    QTest::addColumn<Procedure>("procedure");

    const auto add = [](int command, const char* button, const char* caption, sorting::Pause pause,
                         Procedure procedure) {
        QTest::newRow(button) << command << QString::fromUtf8(button) << QString::fromUtf8(caption)
                              << int(pause) << procedure;
    };
    add(0, "btnAuswahl", "Auswahlverfahren", sorting::Pause::Delay, &sorting::SortAuswahl);
    add(1, "btnAustausch", "Austauschverfahren", sorting::Pause::Delay2, &sorting::SortAustausch);
    add(2, "btnShellSort", "ShellSort", sorting::Pause::Delay, &sorting::ShellSort);
    add(3, "btnQuickSort", "QuikSort", sorting::Pause::Delay,
        [](Values& vSort, plot::Plot& plot) { return sorting::SortQuickSort(vSort, plot); });
}

// Each button runs its own procedure: the same calls as the named one on the same value set.
void TestValueSets::commandTable()
{
    QFETCH(int, command);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, pause);
    QFETCH(Procedure, procedure);

    const auto& entry = sorting::sortCommands[static_cast<std::size_t>(command)];
    QCOMPARE(QString::fromUtf8(entry.button.data(), qsizetype(entry.button.size())), button);
    QCOMPARE(QString::fromUtf8(entry.caption.data(), qsizetype(entry.caption.size())), caption);
    QCOMPARE(int(entry.pause), pause);

    std::mt19937 random(7);
    const Values valueSet = valueSetAsBuilt(40, random);
    Values viaCommand = valueSet;
    Values viaProcedure = valueSet;
    RecordingPlot commandPlot;
    RecordingPlot procedurePlot;
    entry.procedure(viaCommand, commandPlot);
    procedure(viaProcedure, procedurePlot);
    compareTraces(commandPlot.trace(), procedurePlot.trace());
}

QTEST_APPLESS_MAIN(TestValueSets)
#include "tst_valuesets.moc"

#include <cstdint>
