// Each round runs the fitting child through five fittings and the paced floor through the sizes
// that child's window took, first quiet, then with the loops spinning; the medians of the
// rounds go in one table.
#include "bench/pacebench.h"

#include "bench/children.h"
#include "bench/figures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace bench {

namespace {

// Runs the same five fittings in the program's child and in the paced floor, and compares their
// medians. runRound starts both children and collect sorts their figure lines into a Round by
// fitting and variant; measurePace keeps one Round for the quiet runs and one for the loaded, then
// reads both back by the names in this table. The floor needs the sizes the program's child
// reported, so that child has to run first in each round.
struct Fitting
{
    const char* step; // the fitting child's argument
    // Has to equal the name collect cuts out of the figure's key; otherwise the row finds no
    // samples and reads n/a.
    const char* name;
    const char* label;
};

// From the start's 159, each fitting from the state the one before left.
constexpr std::array fittings {
    Fitting { "650:fresh.grow", "fresh.grow", "Build 650 from the start" },
    Fitting { "10:fresh.shrink", "fresh.shrink", "Build 10 from 650" },
    Fitting { "650:regrow", "regrow", "Build 650 after 10" },
    Fitting { "159:part.shrink", "part.shrink", "Build 159 from 650" },
    Fitting { "650:state.grow", "state.grow", "Build 650 after 650, 159" },
};

// Both goals are held against the loaded rounds alone. A program median of 0.33 s beside a floor
// of 0.30 s has the ratio 1.10 and is met; 0.36 s is over whatever its floor.
constexpr double goalSeconds = 0.35;
constexpr double goalRatio = 1.15;

// Samples by the fitting's name and the variant, "program" or "paced".
using Round = std::map<std::pair<std::string, std::string>, Samples>;

// Lines that are no figure, or whose key does not end in ".seconds", are passed over. The key
// loses its first 4 characters and the 8 of ".seconds": one of 22 characters leaves 10, as many as
// "fresh.grow" has.
void collect(Round& round, const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        if (const auto figure = parseFigure(line.toStdString()))
            if (figure->key.ends_with(".seconds"))
                round[{ figure->key.substr(4, figure->key.size() - 4 - 8), figure->variant }].add(
                    figure->median);
}

void runRound(Round& round)
{
    const QString folder = QCoreApplication::applicationDirPath();
    QStringList arguments { QStringLiteral("--time-only") };
    for (const Fitting& fitting : fittings)
        arguments << QLatin1String(fitting.step);
    const QList<QByteArray> lines
        = childLines(folder + QStringLiteral("/sortbild-bench-fit"), arguments, {});
    collect(round, lines);
    QTemporaryFile sizes;
    // Without the file the floor has no sizes to step through; the program's samples of this round
    // are already collected and stay.
    if (!sizes.open())
        return;
    for (const QByteArray& line : lines)
        if (line.startsWith("sizes "))
            sizes.write(line + '\n');
    // The floor's child opens the file by name, so the buffered lines must be on disk before it
    // starts.
    sizes.flush();
    collect(round,
        childLines(folder + QStringLiteral("/sortbild-bench-bare"),
            { QStringLiteral("paced"), sizes.fileName() }, {}));
}

// The first field of /proc/loadavg, the average over one minute; 0 where it cannot be read.
double loadAverage()
{
    double one = 0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &one) != 1)
            one = 0;
        std::fclose(file);
    }
    return one;
}

std::string cell(const Samples& samples)
{
    if (samples.empty())
        return "n/a";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", samples.median());
    return text;
}

// 0 stands for a ratio that cannot be formed because one side has no samples.
double ratio(const Samples& program, const Samples& floor)
{
    return program.empty() || floor.empty() ? 0 : program.median() / floor.median();
}

} // namespace

bool measurePace(const Options& options, std::ostream& out)
{
    Round quiet, loaded;
    Samples quietLoad, busyLoad;
    for (int round = 0; round < options.paceRounds; ++round) {
        std::fprintf(stderr, "  pace, round %d: quiet\n", round + 1);
        // Read before the quiet run, while the loaded reading below comes after its run: the
        // average follows the load slowly and needs that time to climb.
        quietLoad.add(loadAverage());
        runRound(quiet);
        std::fprintf(stderr, "  pace, round %d: %d busy loops\n", round + 1, options.paceLoops);
        QProcess load;
        // This same executable, started with --spin, is the load.
        load.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--spin"), QString::number(options.paceLoops),
                QString::number(options.spinNice) });
        if (!load.waitForStarted())
            return false;
        runRound(loaded);
        busyLoad.add(loadAverage());
        // The loops spin until killed, and waiting for the end keeps them out of the next round's
        // quiet run.
        load.kill();
        load.waitForFinished();
    }
    char heading[256];
    std::snprintf(heading, sizeof heading,
        "| fitting | quiet: program / bare Qt, s | ratio | %d busy loops (nice %d): program / "
        "bare Qt, s | ratio | slowest | goal | verdict |\n",
        options.paceLoops, options.spinNice);
    out << "Pace: " << options.paceRounds << " rounds, medians; load average " << cell(quietLoad)
        << " quiet, " << cell(busyLoad) << " loaded\n\n"
        << heading << "|---|---|---|---|---|---|---|---|\n";
    bool any = false;
    for (const Fitting& fitting : fittings) {
        // Looking up a missing key adds empty samples, and references into a std::map stay good
        // through such insertions, so the four can be held together.
        const Samples& qp = quiet[{ fitting.name, programVariant }];
        const Samples& qf = quiet[{ fitting.name, "paced" }];
        const Samples& lp = loaded[{ fitting.name, programVariant }];
        const Samples& lf = loaded[{ fitting.name, "paced" }];
        // One loaded program sample in one fitting is enough for the run to count as a success.
        any = any || !lp.empty();
        const double quietRatio = ratio(qp, qf);
        const double loadedRatio = ratio(lp, lf);
        char line[512];
        std::snprintf(line, sizeof line,
            "| %s | %s / %s | %.2f | %s / %s | %.2f | %.3f | "
            "<= %.2f s, <= %.2f x | %s |\n",
            fitting.label, cell(qp).c_str(), cell(qf).c_str(), quietRatio, cell(lp).c_str(),
            cell(lf).c_str(), loadedRatio, lp.empty() ? 0.0 : lp.p99(), goalSeconds, goalRatio,
            lp.empty()                                                   ? "n/a"
                : lp.median() <= goalSeconds && loadedRatio <= goalRatio ? "met"
                                                                         : "over");
        out << line;
    }
    return any;
}

} // namespace bench
