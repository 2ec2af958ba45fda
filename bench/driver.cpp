// Starting the measuring children, with the load or in other X sessions, and reading their
// figure lines.
#include "bench/driver.h"

#include "bench/load.h"
#include "bench/pacebench.h"
#include "bench/settings.h"
#include "bench/table.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

namespace {

// A desktop's session, started by the shared X session helper by the name it gives it.
struct Desktop
{
    const char* session; // xsession.py's name for it
    const char* tool; // the program it needs
    const char* label;
    Kind kind;
};

constexpr Desktop desktops[] = {
    { "kwin", "kwin_x11", "Xvfb+KWin", Kind::Desktop },
    { "mutter", "mutter", "Xvfb+Mutter", Kind::Desktop },
    { "mutter-wayland", "mutter", "GNOME on Wayland (mutter headless, its Xwayland)",
        Kind::Wayland },
    // Weston's window manager answers a change of size 10 to 50 ms later under load, often
    // after the next one has gone out.
    { "weston-xwayland", "weston", "weston (in Xvfb), its Xwayland", Kind::Wayland },
};

// The command line on which this same executable acts as a measuring child. runDesktop appends it
// to a longer command, so it holds arguments only and not the executable's path.
QStringList measureArguments(const Options& options, bool loaded, bool fitOnly)
{
    QStringList arguments { QStringLiteral("--measure"), QStringLiteral("--program"),
        options.program };
    if (options.quick)
        arguments << QStringLiteral("--short");
    if (loaded)
        arguments << QStringLiteral("--loaded");
    if (fitOnly)
        arguments << QStringLiteral("--fit-only");
    return arguments;
}

// Runs program with arguments on platform; its figure lines, or none if it failed.
std::optional<PlatformFigures> runPlatform(const QString& program, const QStringList& arguments,
    const QString& platform, const QString& label, Kind kind)
{
    // Progress and errors go to stderr, as stdout carries the table.
    std::fprintf(stderr, "%s:\n", qPrintable(label));
    QProcess child;
    // The platform is set in the environment and not as an argument, because program may be
    // python3, which takes no Qt options.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    // -1 waits without a limit, since a measurement may take long. A program that cannot be
    // started also gives false here, so it is reported like a failed one.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the measuring process failed\n", qPrintable(label));
        return {};
    }
    PlatformFigures result { label.toStdString(), kind, {} };
    // Lines that parseFigure rejects are skipped. A child that exits with 0 but prints no figures
    // still yields a result, only an empty one.
    std::istringstream lines(child.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);)
        if (const auto figure = parseFigure(line))
            result.figures.push_back(*figure);
    return result;
}

// Starts this executable again as the measuring child. Kind::Busy alone decides whether it is told
// that it runs under load.
std::optional<PlatformFigures> runHere(
    const Options& options, const QString& platform, const QString& label, Kind kind)
{
    return runPlatform(QCoreApplication::applicationFilePath(),
        measureArguments(options, kind == Kind::Busy, false), platform, label, kind);
}

// One busy thread on every core but the two left to the program and the X server.
void runLoaded(const Options& options, std::vector<PlatformFigures>& platforms, bool& failed)
{
    // With freeCores at 2, eight cores give 6 threads. hardware_concurrency may return 0 when it
    // cannot tell; the cast to int makes that -2 instead of a huge unsigned number, and max raises
    // it to 1.
    const int threads
        = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - freeCores);
    QProcess load;
    load.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--burn"), QString::number(threads) });
    // Without the load the figures would be those of an idle machine under a busy label, so
    // nothing is measured.
    if (!load.waitForStarted()) {
        failed = true;
        return;
    }
    const QString label = options.xLabel + QStringLiteral(", %1 busy threads").arg(threads);
    if (auto figures = runHere(options, QStringLiteral("xcb"), label, Kind::Busy))
        platforms.push_back(std::move(*figures));
    else
        failed = true;
    // burn never returns, so the load has to be killed. This is reached after a failed measurement
    // as well, so that the threads do not disturb the sessions that follow.
    load.kill();
    load.waitForFinished();
}

// The fitting again in an X session of the desktop's own, as the end-to-end tests start it.
void runDesktop(const Options& options, const Desktop& desktop,
    std::vector<PlatformFigures>& platforms, bool& failed)
{
    if (QStandardPaths::findExecutable(QLatin1String(desktop.tool)).isEmpty()) {
        std::fprintf(stderr, "no %s here: its rows are left out\n", desktop.tool);
        return;
    }
    const QStringList arguments = QStringList { options.sessionHelper, QStringLiteral("run"),
        QStringLiteral("--wm"), QLatin1String(desktop.session), QStringLiteral("--screen"),
        QStringLiteral("1280x1024"), QStringLiteral("--"), QCoreApplication::applicationFilePath() }
        + measureArguments(options, false, true)
        // Xwayland's root shows nothing of what the compositor shows.
        + (desktop.kind == Kind::Wayland ? QStringList { QStringLiteral("--no-screen") }
                                         : QStringList());
    if (auto figures = runPlatform(QStringLiteral("python3"), arguments, QStringLiteral("xcb"),
            QLatin1String(desktop.label), desktop.kind))
        platforms.push_back(std::move(*figures));
    else
        failed = true;
}

} // namespace

int drive(const Options& options)
{
    if (options.pace) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fputs("bench: the pace is measured under X only\n", stderr);
            return 1;
        }
        return measurePace(options, std::cout) ? 0 : 1;
    }
    std::vector<PlatformFigures> platforms;
    bool failed = false;
    const auto run = [&](const QString& platform, const QString& label, Kind kind) {
        if (auto figures = runHere(options, platform, label, kind))
            platforms.push_back(std::move(*figures));
        else
            failed = true;
    };
    const Settings settings = settingsFor(options.quick);
    if (options.fitOnly) {
        // The fittings alone under the bench's own X server: the frame probe's rows with both
        // bare windows, in a minute; the table's other rows are left out on purpose.
        if (auto figures = runPlatform(QCoreApplication::applicationFilePath(),
                measureArguments(options, false, true), QStringLiteral("xcb"), options.xLabel,
                Kind::X))
            platforms.push_back(std::move(*figures));
        else
            failed = true;
        printTable(std::cout, platforms, settings);
        for (const std::string& gap : tableGaps(platforms, settings))
            if (gap.find("(fit.") != std::string::npos
                || gap.find("shows fit.") != std::string::npos) {
                std::fprintf(stderr, "bench: %s\n", gap.c_str());
                failed = true;
            }
        return failed ? 1 : 0;
    }
    run(QStringLiteral("offscreen"), QStringLiteral("offscreen"), Kind::Offscreen);
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        run(QStringLiteral("xcb"), options.xLabel, Kind::X);
        if (!options.skipLoaded)
            runLoaded(options, platforms, failed);
        if (!options.quick && !options.sessionHelper.isEmpty())
            for (const Desktop& desktop : desktops)
                runDesktop(options, desktop, platforms, failed);
    } else
        std::fputs("no DISPLAY: the figures under X are left out\n", stderr);
    printTable(std::cout, platforms, settings);
    for (const std::string& gap : tableGaps(platforms, settings)) {
        std::fprintf(stderr, "bench: %s\n", gap.c_str());
        failed = true;
    }
    return failed ? 1 : 0;
}

} // namespace bench
