// Runs the sorts through the command table's procedures on the window's surface and pump, and
// times each exchange and pause.
#include "bench/sortbench.h"

#include "app/frmmain.h"
#include "app/tests/drive.h"
#include "bench/pacedplot.h"
#include "bench/process.h"
#include "sorting/commands.h"
#include "toolkit/surface.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Progress lines go to stderr, which leaves stdout free for other output.
void progress(const char* what, int count) { std::fprintf(stderr, "  %s %d\n", what, count); }

// One sort of a freshly built set, through the procedure of the command table, on the
// window's surface and pump.
struct SortRun
{
    double seconds = 0;
    double cpuSeconds = 0;
    long exchanges = 0;
    long onTime = 0;
    long pumps = 0;
    // One sample per measured pause or step rather than one per run, so a single sort can fill
    // these two with many values.
    Samples pastBoundaryMs;
    Samples intervalMs;
};

// button must be the name of an entry in sortCommands, because the pointer found by the loop is
// used without a further test. If two entries had the same name, the later one would be taken.
SortRun sortOnce(frmMain& form, std::string_view button, bool spinning)
{
    const sorting::SortCommand* command = nullptr;
    for (const sorting::SortCommand& entry : sorting::sortCommands)
        if (entry.button == button)
            command = &entry;
    // The three objects wrap one another: the plot paces itself through the bench's pump, which is
    // built on the window's pump. Their order of declaration matters, since locals are destroyed
    // in reverse and the outer ones go first.
    toolkit::QtEventPump windowPump(form);
    BenchPump pump(windowPump, spinning);
    PacedPlot plot(*form.findChild<toolkit::Surface*>(QStringLiteral("picDisplay")), pump);
    sorting::Values values = form.values();

    // The CPU reading is taken before the clock starts and again after it has been read, so the
    // cost of reading CPU time stays out of the wall time.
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

// Gathers runs of one variant. The first four sample sets get one value per run, the last two pool
// the values of every run added. After three runs the median rate is a median of three numbers,
// while that of past is taken over the pauses of all three together.
struct SortFigures
{
    Samples rate, cpu, onTime, pumpsPerPause, past, interval;

    void add(const SortRun& run)
    {
        // A run must have made at least one exchange and taken some time, since both are divisors
        // here. 650 exchanges in 3.25 s give a rate of 200.
        rate.add(static_cast<double>(run.exchanges) / run.seconds);
        // Percent of one core: 0.1 s of CPU in a sort of 2 s is 5.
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
    // With sortRuns at 3 this makes six sorts, in the order waiting, spinning, waiting, spinning
    // and so on, each on a set built anew just before it.
    for (int run = 0; run < settings.sortRuns; ++run) {
        for (const bool spin : { false, true }) {
            drive::build(form, settings.sortCount);
            progress(spin ? "QuikSort, spinning pause, run" : "QuikSort, run", run + 1);
            (spin ? spinning : waiting).add(sortOnce(form, "btnQuickSort", spin));
        }
    }
    // The first pair settles the element type, so the second can be a plain braced list. The
    // table's find() takes a variant other than the program's as the floor, which is how the
    // "spin" figures end up in the floor column.
    for (const auto& [variant, sort] :
        { std::pair { programVariant, &waiting }, { "spin", &spinning } }) {
        figures.push_back(figureOf("delay.on_time_pct", variant, sort->onTime, false));
        figures.push_back(figureOf("delay.past_boundary_ms", variant, sort->past, true));
        figures.push_back(figureOf("delay.pumps_per_pause", variant, sort->pumpsPerPause, false));
        figures.push_back(figureOf("delay.cpu_pct", variant, sort->cpu, false));
        figures.push_back(figureOf("quick.rate", variant, sort->rate, false));
        figures.push_back(figureOf("quick.interval_ms", variant, sort->interval, true));
    }
}

// Runs without a spinning counterpart, so its rows get no floor. The on-time and pump samples are
// gathered by add() too but not reported.
void measureShortPauseSort(frmMain& form, const Settings& settings, std::vector<Figure>& figures)
{
    SortFigures sort;
    for (int run = 0; run < settings.sortRuns; ++run) {
        drive::build(form, settings.sortCount);
        progress("Austauschverfahren, run", run + 1);
        sort.add(sortOnce(form, "btnAustausch", false));
    }
    figures.push_back(figureOf("austausch.rate", programVariant, sort.rate, false));
    figures.push_back(figureOf("austausch.interval_ms", programVariant, sort.interval, true));
    figures.push_back(figureOf("austausch.cpu_pct", programVariant, sort.cpu, false));
}

} // namespace

std::vector<Figure> measureSorts(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    measureTimedSort(form, settings, figures);
    measureShortPauseSort(form, settings, figures);
    return figures;
}

// The quick.* figures come along with the delay.* ones. The table has rows for both under a Busy
// run, whereas its austausch.* rows leave Busy out, so that sort is not run here.
std::vector<Figure> measurePauses(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    measureTimedSort(form, settings, figures);
    return figures;
}

} // namespace bench
