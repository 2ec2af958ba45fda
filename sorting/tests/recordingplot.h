// A plot that records every call a sort makes, so a test can compare whole traces.
#pragma once

#include "plot/plot.h"
#include "sorting/pause.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace sortingtest {

struct PlotEvent
{
    enum class Kind { Blank, Paint, Delay, Delay2 };

    Kind kind = Kind::Delay;
    std::int16_t value = 0;
    std::int16_t index = 0;

    friend bool operator==(const PlotEvent&, const PlotEvent&) = default;
};

using Trace = QList<PlotEvent>;

// A sort as a test table holds it; the quicksort enters through a wrapper without bounds.
using Procedure = sorting::Procedure;

inline PlotEvent blank(std::int16_t value, std::int16_t index)
{
    return { PlotEvent::Kind::Blank, value, index };
}

inline PlotEvent paint(std::int16_t value, std::int16_t index)
{
    return { PlotEvent::Kind::Paint, value, index };
}

inline PlotEvent delay() { return { PlotEvent::Kind::Delay, 0, 0 }; }
inline PlotEvent delay2() { return { PlotEvent::Kind::Delay2, 0, 0 }; }

inline PlotEvent pauseOf(sorting::Pause pause)
{
    return pause == sorting::Pause::Delay ? delay() : delay2();
}

inline bool isPause(const PlotEvent& event)
{
    return event.kind == PlotEvent::Kind::Delay || event.kind == PlotEvent::Kind::Delay2;
}

inline QString describe(const PlotEvent& event)
{
    switch (event.kind) {
    case PlotEvent::Kind::Blank:
        return QStringLiteral("blank(value %1, index %2)").arg(event.value).arg(event.index);
    case PlotEvent::Kind::Paint:
        return QStringLiteral("paint(value %1, index %2)").arg(event.value).arg(event.index);
    case PlotEvent::Kind::Delay:
        return QStringLiteral("delay");
    case PlotEvent::Kind::Delay2:
        return QStringLiteral("delay2");
    }
    return {};
}

// Found by QCOMPARE through argument-dependent lookup.
inline char* toString(const PlotEvent& event)
{
    return qstrdup(describe(event).toUtf8().constData());
}

// The calls of one slot-pair exchange in the common order: both blanked, first slot painted
// with the second's old value, second slot painted with the first's old value, then the pause.
inline Trace exchange(std::int16_t first, std::int16_t firstValue, std::int16_t second,
    std::int16_t secondValue, PlotEvent pause)
{
    return { blank(firstValue, first), blank(secondValue, second), paint(secondValue, first),
        paint(firstValue, second), pause };
}

// Reports the first event where two traces part, or the first extra or missing one.
inline void compareTraces(const Trace& actual, const Trace& expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    QCOMPARE(actual.first(common), expected.first(common));
    if (actual.size() > common)
        QFAIL(qPrintable(
            QStringLiteral("extra event at %1: %2").arg(common).arg(describe(actual[common]))));
    if (expected.size() > common)
        QFAIL(qPrintable(
            QStringLiteral("missing event at %1: %2").arg(common).arg(describe(expected[common]))));
}

class RecordingPlot : public plot::Plot
{
public:
    // Called after each event is recorded; a test uses it to look at the array live.
    std::function<void(const PlotEvent&)> onEvent;

    const Trace& trace() const { return m_trace; }

    void doSetPoint(std::int16_t Wert, std::int16_t Pos) override { record(paint(Wert, Pos)); }
    void doClearPoint(std::int16_t Wert, std::int16_t Pos) override { record(blank(Wert, Pos)); }
    void delay() override { record(sortingtest::delay()); }
    void delay2() override { record(sortingtest::delay2()); }

private:
    void record(const PlotEvent& event)
    {
        m_trace.append(event);
        if (onEvent)
            onEvent(event);
    }

    Trace m_trace;
};

} // namespace sortingtest

Q_DECLARE_METATYPE(sortingtest::PlotEvent)
Q_DECLARE_METATYPE(sortingtest::Procedure)
