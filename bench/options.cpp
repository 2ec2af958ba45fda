// Reading the bench's command line.
#include "bench/options.h"

#include <cstdlib>
#include <string>

namespace bench {

// Walks the arguments once from left to right, turning flags into booleans and taking the values
// that follow the other options by stepping i past them. An option whose value is missing matches
// no branch and is passed over like an unknown word, so parsing has no failure to report. Where an
// option comes twice, the later one wins.
Options parse(int argc, char** argv)
{
    Options options;
    // Set before the loop so that --program can replace it.
    options.program = QStringLiteral(SORTBILD_FIRST_PAINT_CHILD);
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
        else if (argument == "--no-screen")
            options.noScreen = true;
        else if (argument == "--burn" && more)
            options.burn = std::atoi(argv[++i]);
        else if (argument == "--spin" && i + 2 < argc) {
            // Two values follow: --spin 14 5 gives spin 14 and spinNice 5, and the loop goes on
            // after the 5.
            options.spin = std::atoi(argv[++i]);
            options.spinNice = std::atoi(argv[++i]);
        } else if (argument == "--pace")
            options.pace = true;
        else if (argument == "--pace-rounds" && more)
            options.paceRounds = std::atoi(argv[++i]);
        else if (argument == "--pace-loops" && more)
            options.paceLoops = std::atoi(argv[++i]);
        else if (argument == "--pace-nice" && more)
            options.spinNice = std::atoi(argv[++i]);
        else if (argument == "--program" && more)
            options.program = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--x-label" && more)
            options.xLabel = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--session-helper" && more)
            options.sessionHelper = QString::fromLocal8Bit(argv[++i]);
    }
    return options;
}

} // namespace bench
