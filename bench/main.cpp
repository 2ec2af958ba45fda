// The benchmark: measures the pauses, the sorts, the fitting, the start and the memory of the
// program on the offscreen platform and, where a display is set, under X, and prints the table.
#include "app/frmmain.h"
#include "bench/children.h"
#include "bench/table.h"
#include "bench/windowbench.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

struct Options
{
    bool quick = false; // the short run that only keeps the bench working
    bool measure = false; // this process measures one platform and reports figure lines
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
    }
    return settings;
}

// One platform: the children first, so that nothing of this process competes with them.
int measure(int argc, char** argv, const Options& options)
{
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    const bench::Settings settings = settingsFor(options.quick);
    std::vector<bench::Figure> figures;

    std::fputs("  start to first paint\n", stderr);
    figures.push_back(bench::figureOf("start.first_paint_ms", "wait",
        bench::firstPaintMs(options.program, options.quick ? 3 : 25), true));
    std::fputs("  peak memory\n", stderr);
    bench::Samples memory;
    memory.add(bench::childPeakMb(
        QCoreApplication::applicationDirPath() + QStringLiteral("/sortbild-bench-memory"),
        settings.sortCount));
    figures.push_back(bench::figureOf("memory.peak_mb", "wait", memory, false));

    frmMain form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const auto window = bench::measureWindow(form, settings);
    figures.insert(figures.end(), window.begin(), window.end());
    for (const bench::Figure& figure : figures)
        std::printf("%s\n", bench::formatFigure(figure).c_str());
    return 0;
}

std::optional<bench::PlatformFigures> runPlatform(
    const Options& options, const QString& platform, const QString& label)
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
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the measuring process failed\n", qPrintable(label));
        return {};
    }
    bench::PlatformFigures result { label.toStdString(), platform == QLatin1String("xcb"), {} };
    std::istringstream lines(child.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);)
        if (const auto figure = bench::parseFigure(line))
            result.figures.push_back(*figure);
    return result;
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
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        run(QStringLiteral("xcb"), options.xLabel);
    else
        std::fputs("no DISPLAY: the figures under X are left out\n", stderr);
    bench::printTable(std::cout, platforms);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    if (options.measure)
        return measure(argc, argv, options);
    return drive(argc, argv, options);
}
