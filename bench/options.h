// The bench's command line.
#pragma once

#include <QString>

namespace bench {

struct Options
{
    bool quick = false; // the short run that only keeps the bench working
    bool measure = false; // this process measures one platform and reports figure lines
    bool loaded = false; // only the pauses, while busy workers hold the other cores
    bool skipLoaded = false;
    bool fitOnly = false; // only the fitting, under a window manager started for it
    bool noScreen = false; // the X server's screen is not what is shown (Xwayland): no copies
    int burn = 0; // this process is the load: so many threads that spin until it is killed
    int spin = 0; // the same, spread over the cores this process may run on, at spinNice
    int spinNice = 19;
    bool pace = false; // only the fittings' pace, quiet and under load, beside the paced floor
    int paceRounds = 5;
    int paceLoops = 14;
    QString program; // the first-paint child
    QString xLabel = QStringLiteral("X11");
    QString sessionHelper; // tests/e2e/xsession.py: with it, the fitting under other desktops
};

Options parse(int argc, char** argv);

} // namespace bench
