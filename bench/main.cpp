// The benchmark: measures the pauses, the sorts, the fitting, the start and the memory of the
// program on the offscreen platform and, where a display is set, under X, and prints the table.
#include "app/frmmain.h"
#include "bench/children.h"
#include "bench/driver.h"
#include "bench/fitbench.h"
#include "bench/idlebench.h"
#include "bench/load.h"
#include "bench/options.h"
#include "bench/paintbench.h"
#include "bench/settings.h"
#include "bench/sortbench.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void printFigures(const std::vector<bench::Figure>& figures)
{
    for (const bench::Figure& figure : figures)
        std::printf("%s\n", bench::formatFigure(figure).c_str());
}

void addWithFloor(std::vector<bench::Figure>& figures, const std::string& key,
    const bench::WithFloor& samples, bool distribution)
{
    figures.push_back(bench::figureOf(key, bench::programVariant, samples.program, distribution));
    figures.push_back(bench::figureOf(key, "floor", samples.floor, distribution));
}

// The children that start as the program does, each beside its floor where it has one.
std::vector<bench::Figure> measureChildren(
    const bench::Options& options, const bench::Settings& settings)
{
    std::vector<bench::Figure> figures;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString memoryChild = folder + QStringLiteral("/sortbild-bench-memory");
    const QString bare = folder + QStringLiteral("/sortbild-bench-bare");
    std::fputs("  start to first paint\n", stderr);
    addWithFloor(figures, "start.first_paint_ms",
        bench::firstPaintMs(options.program, bare, settings.firstPaintLaunches), true);
    std::fputs("  peak memory\n", stderr);
    addWithFloor(figures, "memory.peak_mb",
        bench::peakMemoryMb(memoryChild, bare, settings.sortCount, settings.memoryRuns), false);
    std::fprintf(stderr, "  peak memory over %d cycles of builds\n", settings.memoryCycles);
    const QList<QByteArray> cycles = bench::childLines(memoryChild,
        { QStringLiteral("cycles"), QString::number(settings.memoryCycles),
            QString::number(settings.fitTo), QString::number(settings.fitBack) },
        "peak-mb ");
    // The first cycle is the first to run each path of the program's code, whose pages it brings
    // in once; a climb after it is memory that grows with use.
    bench::Samples first, last, climb;
    if (cycles.size() >= 2) {
        first.add(cycles.front().toDouble());
        last.add(cycles.back().toDouble());
        climb.add(cycles.back().toDouble() - cycles[1].toDouble());
    }
    figures.push_back(
        bench::figureOf("memory.cycles_first_mb", bench::programVariant, first, false));
    figures.push_back(bench::figureOf("memory.cycles_last_mb", bench::programVariant, last, false));
    figures.push_back(
        bench::figureOf("memory.cycles_climb_mb", bench::programVariant, climb, false));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        std::fputs("  close during a sort\n", stderr);
        figures.push_back(bench::figureOf("close.during_sort_ms", bench::programVariant,
            bench::closeDuringSortMs(memoryChild, settings.closeRuns), true));
    }
    const auto fitting = bench::measureFitting(settings, !options.noScreen);
    figures.insert(figures.end(), fitting.begin(), fitting.end());
    return figures;
}

// One platform: the children first, so that nothing of this process competes with them, then
// the sorts and the rest on a window of this process.
int measure(int argc, char** argv, const bench::Options& options)
{
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    const bench::Settings settings = bench::settingsFor(options.quick);
    if (options.fitOnly) {
        printFigures(bench::measureFitting(settings, !options.noScreen));
        return 0;
    }
    std::vector<bench::Figure> figures;
    if (!options.loaded)
        figures = measureChildren(options, settings);
    frmMain form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const auto add = [&figures](const std::vector<bench::Figure>& part) {
        figures.insert(figures.end(), part.begin(), part.end());
    };
    if (options.loaded) {
        add(bench::measurePauses(form, settings));
    } else {
        add(bench::measureSorts(form, settings));
        add(bench::measureIdle(form, settings));
        add(bench::measurePaint(settings.fitTo + 2, settings.sortRuns * 100));
    }
    printFigures(figures);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parse(argc, argv);
    if (options.burn > 0)
        bench::burn(options.burn);
    if (options.spin > 0)
        bench::spread(options.spin, options.spinNice);
    if (options.measure)
        return measure(argc, argv, options);
    QCoreApplication application(argc, argv);
    return bench::drive(options);
}
