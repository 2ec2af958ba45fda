// The start-up: the display check before Qt, the application, the look, the window.
#include "app/startup.h"

#include "app/frmmain.h"
#include "toolkit/displaycheck.h"
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace app {

int runProgram(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow)
{
    // The window's backing store is a new block of a few megabytes at every size the fitting
    // shows. glibc raises its threshold for mapping a block of its own to the size of each such
    // block freed, so the next ones come from the heap, which they leave fragmented and larger
    // after every fitting; a fixed threshold gives each its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Qt aborts when it cannot reach its display; say it plainly instead.
    const toolkit::PlatformChoice choice = toolkit::choosePlatform(argc, argv);
    if (!choice.reachable) {
        std::fprintf(stderr, "%s\n", choice.problem.c_str());
        return 1;
    }
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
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
