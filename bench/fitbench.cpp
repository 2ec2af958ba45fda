// Running the fitting children and their floors in turn, and the medians of what they report.
#include "bench/fitbench.h"

#include "bench/children.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace bench {

namespace {

using Collected = std::map<std::pair<std::string, std::string>, Samples>;

void collect(Collected& collected, const QList<QByteArray>& lines)
{
    // Lines that are no figures are passed over. The variant is part of the map's key, so the
    // program's values and its floors' never mix.
    for (const QByteArray& line : lines)
        if (const auto figure = parseFigure(line.toStdString()))
            collected[{ figure->key, figure->variant }].add(figure->median);
}

QStringList fittings(const Settings& settings)
{
    const auto step = [](int count, const char* name = nullptr) {
        return QString::number(count)
            + (name ? QStringLiteral(":") + QLatin1String(name) : QString());
    };
    // The order matters, as each build starts from the state the last one left. The unnamed step
    // to fitFrom is not timed; it sets the start for state.grow, while regrow starts from fitBack.
    return { step(settings.fitTo, "fresh.grow"), step(settings.fitBack, "fresh.shrink"),
        step(settings.fitFrom), step(settings.fitTo, "state.grow"),
        step(settings.fitBack, "state.shrink"), step(settings.fitTo, "regrow") };
}

} // namespace

std::vector<Figure> measureFitting(const Settings& settings, bool copyScreen)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString child = folder + QStringLiteral("/sortbild-bench-fit");
    const QString bare = folder + QStringLiteral("/sortbild-bench-bare");
    Collected collected;
    // The child and its floors take turns within each run, so a slow spell of the machine tends to
    // fall on both.
    for (int run = 0; run < settings.fitRuns; ++run) {
        std::fprintf(stderr, "  fitting, run %d\n", run + 1);
        const QStringList arguments
            = (copyScreen ? QStringList() : QStringList { QStringLiteral("--no-screen") })
            + fittings(settings);
        // The whole output is kept, since both the figure lines and the sizes lines are needed.
        const QList<QByteArray> lines = childLines(child, arguments, {});
        collect(collected, lines);
        QTemporaryFile sizes;
        // Without the file this run keeps the child's figures but adds no floor.
        if (!sizes.open())
            continue;
        for (const QByteArray& line : lines)
            if (line.startsWith("sizes "))
                sizes.write(line + '\n');
        // The bare window opens the file by name from its own process, so buffered lines must be
        // written out first. The file lasts until the end of this run, and childLines waits for
        // each child.
        sizes.flush();
        collect(collected, childLines(bare, { QStringLiteral("steps"), sizes.fileName() }, {}));
        if (copyScreen && QGuiApplication::platformName() == QLatin1String("xcb"))
            for (const char* mode : { "frames", "first" })
                collect(collected, childLines(bare, { QLatin1String(mode), sizes.fileName() }, {}));
    }
    std::vector<Figure> figures;
    // The map yields the figures sorted by key, then variant. Each is the median over the runs
    // that reported it, with that number as its sample count and no p99.
    for (const auto& [key, samples] : collected)
        figures.push_back(figureOf(key.first, key.second, samples, false));
    return figures;
}

} // namespace bench
