// Starts the program: one window, shown centred.
#include "app/frmmain.h"
#include "toolkit/look.h"

#include <QApplication>
#include <chrono>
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

// For the benchmark only, when SORTBILD_REPORT_FIRST_PAINT is set: prints the monotonic clock
// at the surface's first paint, so that the bench can take the time from start to picture.
class FirstPaintReport final : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fputs("sortbild: there is no display to open the window on.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sortbild"));
    QApplication::setDesktopFileName(QStringLiteral("sortbild"));
    toolkit::applyDesignLook(application);
    frmMain form;
    FirstPaintReport report;
    if (std::getenv("SORTBILD_REPORT_FIRST_PAINT"))
        form.findChild<QWidget*>(QStringLiteral("picDisplay"))->installEventFilter(&report);
    form.show();
    return QApplication::exec();
}
