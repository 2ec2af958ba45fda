// Drives the window through its own controls and times what it does.
#include "bench/windowbench.h"

#include "app/frmmain.h"
#include "bench/pacedplot.h"
#include "bench/process.h"
#include "bench/xwatch.h"
#include "sorting/commands.h"
#include "toolkit/surface.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

toolkit::Surface& surfaceOf(frmMain& form)
{
    return *form.findChild<toolkit::Surface*>(QStringLiteral("picDisplay"));
}

// Counts the events of some kinds that reach one object, or, as an application filter,
// any widget of one window.
class EventCounter final : public QObject
{
public:
    EventCounter(QObject& watched, std::initializer_list<QEvent::Type> types)
        : m_watched(watched)
        , m_types(types)
    {
        m_watched.installEventFilter(this);
    }
    ~EventCounter() override { m_watched.removeEventFilter(this); }

    long count = 0;
    const QWidget* window = nullptr; // set: count only events to this window's widgets

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!m_types.empty() && !m_types.contains(event->type()))
            return false;
        if (window) {
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            if (!widget || widget->window() != window)
                return false;
        }
        ++count;
        return false;
    }

private:
    QObject& m_watched;
    QSet<QEvent::Type> m_types;
};

void progress(const char* what, int count) { std::fprintf(stderr, "  %s %d\n", what, count); }

// One build that fits the display from its current size to count.
struct FitRun
{
    double seconds = 0;
    double turns = 0;
    double surfaceResizesPerChange = 0;
    double windowResizesPerChange = 0;
    // Seen by a second X client, per pixel step of the window's width.
    std::optional<double> hintChangesPerStep;
    std::optional<double> configuresPerStep;
    double longestGapMs = 0; // between two resizes of the window that reached it from the server
};

// The longest time between two resize events of one widget.
class ResizeGaps final : public QObject
{
public:
    explicit ResizeGaps(QWidget& widget)
        : m_widget(widget)
    {
        m_widget.installEventFilter(this);
    }
    ~ResizeGaps() override { m_widget.removeEventFilter(this); }

    double longestMs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto now = Clock::now();
            if (m_last)
                longestMs = std::max(
                    longestMs, std::chrono::duration<double, std::milli>(now - *m_last).count());
            m_last = now;
        }
        return false;
    }

private:
    QWidget& m_widget;
    std::optional<Clock::time_point> m_last;
};

FitRun fitOnce(frmMain& form, int count, XWatch* x)
{
    toolkit::Surface& surface = surfaceOf(form);
    EventCounter surfaceResizes(surface, { QEvent::Resize });
    EventCounter windowResizes(form, { QEvent::Resize });
    ResizeGaps gaps(form);
    const QSize innerBefore(surface.innerWidth(), surface.innerHeight());
    const float widthBefore = form.outerWidth();
    const int pixelResizesBefore = form.pixelResizes();
    const int geometryChangesBefore = form.pixelGeometryChanges();

    if (x)
        x->watch(static_cast<std::uint32_t>(form.winId()));

    const auto start = Clock::now();
    build(form, count);
    FitRun run;
    run.seconds = secondsSince(start);
    run.longestGapMs = gaps.longestMs;
    run.turns = std::abs(static_cast<double>(form.outerWidth() - widthBefore));
    // Each turn moves the width and the height by at most one pixel, so every pixel between
    // the old and the new size is one changed value.
    const int steps = std::abs(surface.innerWidth() - innerBefore.width())
        + std::abs(surface.innerHeight() - innerBefore.height());
    const int changes = form.pixelResizes() - pixelResizesBefore;
    run.surfaceResizesPerChange = steps ? static_cast<double>(surfaceResizes.count) / steps : 0;
    run.windowResizesPerChange = changes ? static_cast<double>(windowResizes.count) / changes : 0;
    // A step is a change of the window's pixel size or place: Qt rewrites the hints with every
    // geometry it sends, so a re-centre's move counts as one. The width and the height need not
    // step in the same turn: after a shrink has held the height, they step in turns of their
    // own, and a fitting then has twice as many steps as its width has pixels.
    const int geometrySteps = form.pixelGeometryChanges() - geometryChangesBefore;
    if (x && geometrySteps) {
        x->drain();
        run.hintChangesPerStep = static_cast<double>(x->hintChanges) / geometrySteps;
        run.configuresPerStep = static_cast<double>(x->configures) / geometrySteps;
    }
    return run;
}

void addFitFigures(
    std::vector<Figure>& figures, const std::string& key, const std::vector<FitRun>& runs)
{
    Samples seconds, rate, surface, window, hints, configures, gap;
    for (const FitRun& run : runs) {
        seconds.add(run.seconds);
        gap.add(run.longestGapMs);
        rate.add(run.turns / run.seconds);
        surface.add(run.surfaceResizesPerChange);
        window.add(run.windowResizesPerChange);
        if (run.hintChangesPerStep)
            hints.add(*run.hintChangesPerStep);
        if (run.configuresPerStep)
            configures.add(*run.configuresPerStep);
    }
    if (!hints.empty()) {
        figures.push_back(figureOf(key + ".hint_changes_per_step", "wait", hints, false));
        figures.push_back(figureOf(key + ".configures_per_step", "wait", configures, false));
    }
    figures.push_back(figureOf(key + ".seconds", "wait", seconds, false));
    figures.push_back(figureOf(key + ".turns_per_s", "wait", rate, false));
    figures.push_back(figureOf(key + ".longest_gap_ms", "wait", gap, false));
    figures.push_back(figureOf(key + ".surface_resizes_per_change", "wait", surface, false));
    figures.push_back(figureOf(key + ".window_resizes_per_change", "wait", window, false));
}

void measureFitting(frmMain& form, const Settings& settings, std::vector<Figure>& figures)
{
    std::vector<FitRun> grow, shrink;
    std::optional<XWatch> x;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        x.emplace();
    XWatch* watch = x && x->connected() ? &*x : nullptr;
    for (int run = 0; run < settings.fitRuns; ++run) {
        build(form, settings.fitFrom);
        progress("fitting, run", run + 1);
        grow.push_back(fitOnce(form, settings.fitTo, watch));
        shrink.push_back(fitOnce(form, settings.fitBack, watch));
    }
    addFitFigures(figures, "fit.grow", grow);
    addFitFigures(figures, "fit.shrink", shrink);
}

// One sort of a freshly built set, through the procedure of the command table, on the
// window's surface and pump.
struct SortRun
{
    double seconds = 0;
    double cpuSeconds = 0;
    long exchanges = 0;
    long onTime = 0;
    long pumps = 0;
    Samples pastBoundaryMs;
    Samples intervalMs;
};

SortRun sortOnce(frmMain& form, std::string_view button, bool spinning)
{
    const sorting::SortCommand* command = nullptr;
    for (const sorting::SortCommand& entry : sorting::sortCommands)
        if (entry.button == button)
            command = &entry;
    toolkit::QtEventPump windowPump(form);
    BenchPump pump(windowPump, spinning);
    PacedPlot plot(surfaceOf(form), pump);
    sorting::Values values = form.values();

    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    command->procedure(values, plot);
    SortRun run;
    run.seconds = secondsSince(start);
    run.cpuSeconds = cpuSeconds() - cpuBefore;
    run.exchanges = plot.exchanges;
    run.onTime = plot.onTime;
    run.pumps = pump.pumps;
    run.pastBoundaryMs = plot.pastBoundaryMs;
    run.intervalMs = plot.intervalMs;
    return run;
}

struct SortFigures
{
    Samples rate, cpu, onTime, pumpsPerPause, past, interval;

    void add(const SortRun& run)
    {
        rate.add(static_cast<double>(run.exchanges) / run.seconds);
        cpu.add(100 * run.cpuSeconds / run.seconds);
        onTime.add(100.0 * static_cast<double>(run.onTime) / static_cast<double>(run.exchanges));
        pumpsPerPause.add(static_cast<double>(run.pumps) / static_cast<double>(run.exchanges));
        past.append(run.pastBoundaryMs);
        interval.append(run.intervalMs);
    }
};

// QuikSort paces with delay: its runs give the figures of the timed pause too. The program's
// pause and the spinning one take turns, so that both see the same machine.
void measureTimedSort(frmMain& form, const Settings& settings, std::vector<Figure>& figures)
{
    SortFigures waiting, spinning;
    for (int run = 0; run < settings.sortRuns; ++run) {
        for (const bool spin : { false, true }) {
            build(form, settings.sortCount);
            progress(spin ? "QuikSort, spinning pause, run" : "QuikSort, run", run + 1);
            (spin ? spinning : waiting).add(sortOnce(form, "btnQuickSort", spin));
        }
    }
    for (const auto& [variant, sort] : { std::pair { "wait", &waiting }, { "spin", &spinning } }) {
        figures.push_back(figureOf("delay.on_time_pct", variant, sort->onTime, false));
        figures.push_back(figureOf("delay.past_boundary_ms", variant, sort->past, true));
        figures.push_back(figureOf("delay.pumps_per_pause", variant, sort->pumpsPerPause, false));
        figures.push_back(figureOf("delay.cpu_pct", variant, sort->cpu, false));
        figures.push_back(figureOf("quick.rate", variant, sort->rate, false));
        figures.push_back(figureOf("quick.interval_ms", variant, sort->interval, true));
    }
}

void measureShortPauseSort(frmMain& form, const Settings& settings, std::vector<Figure>& figures)
{
    SortFigures sort;
    for (int run = 0; run < settings.sortRuns; ++run) {
        build(form, settings.sortCount);
        progress("Austauschverfahren, run", run + 1);
        sort.add(sortOnce(form, "btnAustausch", false));
    }
    figures.push_back(figureOf("austausch.rate", "wait", sort.rate, false));
    figures.push_back(figureOf("austausch.interval_ms", "wait", sort.interval, true));
    figures.push_back(figureOf("austausch.cpu_pct", "wait", sort.cpu, false));
}

// After a build the window has nothing to do: it should neither draw nor wake.
void measureIdle(frmMain& form, const Settings& settings, std::vector<Figure>& figures)
{
    build(form, settings.sortCount);
    QTest::qWait(200);
    EventCounter events(*qApp, {});
    events.window = &form;
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    QEventLoop rest;
    QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(settings.idleSeconds * 1000)),
        &rest, &QEventLoop::quit);
    rest.exec();
    const double seconds = secondsSince(start);
    Samples cpu, rate;
    cpu.add(100 * (cpuSeconds() - cpuBefore) / seconds);
    rate.add(static_cast<double>(events.count) / seconds);
    figures.push_back(figureOf("idle.cpu_pct", "wait", cpu, false));
    figures.push_back(figureOf("idle.events_per_s", "wait", rate, false));
}

} // namespace

void build(frmMain& form, int count)
{
    form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl"))->setText(QString::number(count));
    click(form, "btnBuildArray");
}

void click(frmMain& form, std::string_view button)
{
    auto* widget = form.findChild<QPushButton*>(
        QString::fromUtf8(button.data(), static_cast<qsizetype>(button.size())));
    QTest::mouseClick(widget, Qt::LeftButton);
}

std::vector<Figure> measureWindow(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    measureTimedSort(form, settings, figures);
    measureShortPauseSort(form, settings, figures);
    measureIdle(form, settings, figures);
    measureFitting(form, settings, figures);
    return figures;
}

std::vector<Figure> measureFittingOnly(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    measureFitting(form, settings, figures);
    return figures;
}

std::vector<Figure> measurePauses(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    measureTimedSort(form, settings, figures);
    return figures;
}

} // namespace bench
