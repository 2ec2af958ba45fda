// The start-up: the process's preparations and the display check before Qt, the application,
// the look, the window.
#include "app/startup.h"

#include "app/frmmain.h"
#include "start/displaycheck.h"
#include "start/processsetup.h"
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace app {

int runProgram(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow)
{
    // First of all, so that nothing written from here on lands in the X socket or kills us.
    start::openClosedStandardDescriptors();
    start::ignoreBrokenPipes();
    start::shareOneHeapArena();
    start::mapLargeBlocksOfTheirOwn();
    start::keepThreadStacksSmall();
    // Qt aborts when it cannot reach its display and waits for ever on one that never answers;
    // say it plainly instead.
    const start::PlatformChoice choice = start::choosePlatform(argc, argv);
    if (!choice.reachable) {
        std::fprintf(stderr, "%s\n", choice.problem.c_str());
        return 1;
    }
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    if (!start::roomToStart()) {
        std::fputs("sortbild: the window cannot be opened, because there is not enough memory "
                   "to start.\n",
            stderr);
        return 1;
    }
    // Before the application object, which makes Qt's D-Bus clients look for their bus.
    start::keepOffAbsentSessionBus();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sortbild"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.sortbild.sortbild"));
    toolkit::applyDesignLook(application);
    frmMain form;
    if (beforeShow)
        beforeShow(form);
    form.show();
    return QApplication::exec();
}

} // namespace app
