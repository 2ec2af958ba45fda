// The benchmark: measures the pauses, the sorts, the fitting, the start and the memory of the
// program on the offscreen platform and, where a display is set, under X, and prints the table.
#include "app/frmmain.h"
#include "bench/children.h"
#include "bench/table.h"
#include "bench/windowbench.h"
#include "bench/xwatch.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Options
{
    bool quick = false; // the short run that only keeps the bench working
    bool measure = false; // this process measures one platform and reports figure lines
    bool loaded = false; // only the pauses, while busy workers hold the other cores
    bool skipLoaded = false;
    bool fitOnly = false; // only the fitting, under a window manager started for it
    int burn = 0; // this process is the load: so many threads that spin until it is killed
    QString program = QStringLiteral(SORTBILD_FIRST_PAINT_CHILD);
    QString xLabel = QStringLiteral("X11");
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool more = i + 1 < argc;
        if (argument == "--short")
            options.quick = true;
        else if (argument == "--measure")
            options.measure = true;
        else if (argument == "--loaded")
            options.loaded = true;
        else if (argument == "--no-load")
            options.skipLoaded = true;
        else if (argument == "--fit-only")
            options.fitOnly = true;
        else if (argument == "--burn" && more)
            options.burn = std::atoi(argv[++i]);
        else if (argument == "--program" && more)
            options.program = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--x-label" && more)
            options.xLabel = QString::fromLocal8Bit(argv[++i]);
    }
    return options;
}

bench::Settings settingsFor(bool quick)
{
    bench::Settings settings;
    if (quick) {
        settings.sortCount = 159;
        settings.sortRuns = 1;
        settings.fitTo = 250;
        settings.fitRuns = 1;
        settings.idleSeconds = 0.5;
        settings.memoryCycles = 2;
    }
    return settings;
}

// Cores 0 and 1 are left to the program and the X server; the load takes every other one,
// while the program itself may run on any core.
constexpr int freeCores = 2;

// Binds the calling thread to one core.
void pinTo(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<std::size_t>(core), &set);
    sched_setaffinity(0, sizeof set, &set);
}

void printFigures(const std::vector<bench::Figure>& figures)
{
    for (const bench::Figure& figure : figures)
        std::printf("%s\n", bench::formatFigure(figure).c_str());
}

int measureAlone(const bench::Settings& settings, bool fitting)
{
    frmMain form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    printFigures(
        fitting ? bench::measureFittingOnly(form, settings) : bench::measurePauses(form, settings));
    return 0;
}

// The load: plain spinning threads, in a process of their own so that their CPU time is not
// the measured process's.
[[noreturn]] void spin()
{
    std::atomic<unsigned long> turns { 0 };
    for (;;)
        turns.fetch_add(1, std::memory_order_relaxed);
}

[[noreturn]] void burn(int threads)
{
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([i] {
            pinTo(freeCores + i);
            // The lowest priority: the load keeps the cores busy and out of their sleep states,
            // and the program's wakes meet busy cores, but it does not take the program's turn
            // away the way a second job at the same priority does.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
            spin();
        });
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// One platform: the children first, so that nothing of this process competes with them.
int measure(int argc, char** argv, const Options& options)
{
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    const bench::Settings settings = settingsFor(options.quick);
    std::vector<bench::Figure> figures;
    if (options.loaded || options.fitOnly)
        return measureAlone(settings, options.fitOnly);

    std::fputs("  start to first paint\n", stderr);
    figures.push_back(bench::figureOf("start.first_paint_ms", "wait",
        bench::firstPaintMs(options.program, options.quick ? 3 : 25), true));
    std::fputs("  peak memory\n", stderr);
    const QString memoryChild
        = QCoreApplication::applicationDirPath() + QStringLiteral("/sortbild-bench-memory");
    bench::Samples memory;
    for (const double peak :
        bench::childPeaksMb(memoryChild, { QString::number(settings.sortCount) }))
        memory.add(peak);
    figures.push_back(bench::figureOf("memory.peak_mb", "wait", memory, false));
    std::fprintf(stderr, "  peak memory over %d cycles of builds\n", settings.memoryCycles);
    const std::vector<double> cycles = bench::childPeaksMb(
        memoryChild, { QStringLiteral("cycles"), QString::number(settings.memoryCycles) });
    bench::Samples first, last, climb;
    if (!cycles.empty()) {
        first.add(cycles.front());
        last.add(cycles.back());
        climb.add(cycles.back() - cycles.front());
    }
    figures.push_back(bench::figureOf("memory.cycles_first_mb", "wait", first, false));
    figures.push_back(bench::figureOf("memory.cycles_last_mb", "wait", last, false));
    figures.push_back(bench::figureOf("memory.cycles_climb_mb", "wait", climb, false));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        std::fputs("  close during a sort\n", stderr);
        figures.push_back(bench::figureOf("close.during_sort_ms", "wait",
            bench::closeDuringSortMs(memoryChild, options.quick ? 2 : 15), true));
    }

    frmMain form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const auto window = bench::measureWindow(form, settings);
    figures.insert(figures.end(), window.begin(), window.end());
    printFigures(figures);
    return 0;
}

std::optional<bench::PlatformFigures> runPlatform(const Options& options, const QString& platform,
    const QString& label, bool loaded = false, bool fitOnly = false)
{
    std::fprintf(stderr, "%s:\n", qPrintable(label));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments { QStringLiteral("--measure"), QStringLiteral("--program"),
        options.program };
    if (options.quick)
        arguments << QStringLiteral("--short");
    if (loaded)
        arguments << QStringLiteral("--loaded");
    if (fitOnly)
        arguments << QStringLiteral("--fit-only");
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the measuring process failed\n", qPrintable(label));
        return {};
    }
    bench::PlatformFigures result { label.toStdString(), platform == QLatin1String("xcb"), loaded,
        fitOnly, {} };
    std::istringstream lines(child.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);)
        if (const auto figure = bench::parseFigure(line))
            result.figures.push_back(*figure);
    return result;
}

// One busy thread on every core but the two left to the program and the X server.
void runLoaded(const Options& options, std::vector<bench::PlatformFigures>& platforms, bool& failed)
{
    const int threads
        = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - freeCores);
    QProcess load;
    load.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--burn"), QString::number(threads) });
    if (!load.waitForStarted()) {
        failed = true;
        return;
    }
    const QString label = options.xLabel + QStringLiteral(", %1 busy threads").arg(threads);
    if (auto figures = runPlatform(options, QStringLiteral("xcb"), label, true))
        platforms.push_back(std::move(*figures));
    else
        failed = true;
    load.kill();
    load.waitForFinished();
}

// The fitting again under another window manager, which replaces the one running; started as
// a desktop session starts it, with software rendering where it composites.
void runUnder(const Options& options, const QString& program, const QStringList& arguments,
    const QString& name, std::vector<bench::PlatformFigures>& platforms)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return;
    QProcess manager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    manager.setProcessEnvironment(environment);
    manager.setStandardOutputFile(QProcess::nullDevice());
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(QStringLiteral("dbus-run-session"),
        QStringList { QStringLiteral("--"), program } + arguments);
    bench::XWatch x;
    QElapsedTimer waited;
    waited.start();
    while (x.connected()
        && !QString::fromStdString(x.windowManager()).contains(name, Qt::CaseInsensitive)
        && waited.elapsed() < 20000)
        QThread::msleep(100);
    if (waited.elapsed() >= 20000) {
        std::fprintf(
            stderr, "%s did not start managing; its rows are left out\n", qPrintable(name));
    } else {
        QThread::msleep(500); // its first frames and the root window's properties
        if (auto figures = runPlatform(
                options, QStringLiteral("xcb"), QStringLiteral("Xvfb+") + name, false, true))
            platforms.push_back(std::move(*figures));
    }
    manager.terminate();
    if (!manager.waitForFinished(3000))
        manager.kill();
    manager.waitForFinished(1000);
}

int drive(int argc, char** argv, const Options& options)
{
    QCoreApplication application(argc, argv);
    std::vector<bench::PlatformFigures> platforms;
    bool failed = false;
    const auto run = [&](const QString& platform, const QString& label) {
        if (auto figures = runPlatform(options, platform, label))
            platforms.push_back(std::move(*figures));
        else
            failed = true;
    };
    run(QStringLiteral("offscreen"), QStringLiteral("offscreen"));
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        run(QStringLiteral("xcb"), options.xLabel);
        if (!options.skipLoaded)
            runLoaded(options, platforms, failed);
        if (!options.quick) {
            runUnder(options, QStringLiteral("kwin_x11"), { QStringLiteral("--replace") },
                QStringLiteral("KWin"), platforms);
            runUnder(options, QStringLiteral("mutter"),
                { QStringLiteral("--x11"), QStringLiteral("--replace") }, QStringLiteral("Mutter"),
                platforms);
        }
    } else
        std::fputs("no DISPLAY: the figures under X are left out\n", stderr);
    bench::printTable(std::cout, platforms);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    if (options.burn > 0)
        burn(options.burn);
    if (options.measure)
        return measure(argc, argv, options);
    return drive(argc, argv, options);
}
