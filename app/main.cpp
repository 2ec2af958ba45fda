// Starts the program: one window, shown centred.
#include "app/frmmain.h"
#include "toolkit/displaycheck.h"
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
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
    form.show();
    return QApplication::exec();
}
