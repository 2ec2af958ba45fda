// Starts the program: one window, shown centred.
#include "app/frmmain.h"
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {
// Without a display Qt would abort with a long message; say it plainly instead.
bool displayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fputs("sortbild: there is no display to open the window on.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sortbild"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.sortbild.sortbild"));
    toolkit::applyDesignLook(application);
    frmMain form;
    form.show();
    return QApplication::exec();
}
