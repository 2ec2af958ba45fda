// The start-up: the process's preparations and the display check before Qt, the application,
// the look, the window.
#include "app/startup.h"

#include "app/frmmain.h"
#include "start/displaycheck.h"
#ifdef SORTBILD_POSIX_START
#include "start/processsetup.h"
#endif
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <string>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace app {

namespace {

// A Windows program has no console to read stderr on, so there the sentence shows in a box too.
void tellStartProblem(const std::string& sentence)
{
    std::fprintf(stderr, "%s\n", sentence.c_str());
#ifdef Q_OS_WIN
    const QString text = QString::fromStdString(sentence);
    MessageBoxW(
        nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"sortbild", MB_OK | MB_ICONERROR);
#endif
}

} // namespace

int runProgram(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow)
{
#ifdef SORTBILD_POSIX_START
    // First of all, so that nothing written from here on lands in the X socket or kills us.
    start::openClosedStandardDescriptors();
    start::ignoreBrokenPipes();
    start::shareOneHeapArena();
    start::mapLargeBlocksOfTheirOwn();
    start::keepThreadStacksSmall();
#endif
    // Qt aborts when it cannot reach its display and waits for ever on one that never answers;
    // say it plainly instead.
    const start::PlatformChoice choice = start::choosePlatform(argc, argv);
    if (!choice.reachable) {
        tellStartProblem(choice.problem);
        return 1;
    }
    if (!choice.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
#ifdef SORTBILD_POSIX_START
    if (!start::roomToStart()) {
        tellStartProblem("sortbild: the window cannot be opened, because there is not enough "
                         "memory to start.");
        return 1;
    }
    // Before the application object, which makes Qt's D-Bus clients look for their bus.
    start::keepOffAbsentSessionBus();
#endif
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
