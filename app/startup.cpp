// The start-up: the process's preparations and the display check before Qt, the application,
// the look, the window.
#include "app/startup.h"

#include "app/frmmain.h"
#include "toolkit/look.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#ifdef SORTBILD_POSIX_START
#include "start/displaycheck.h"
#include "start/processsetup.h"
#else
#include "start/platformplugins.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>
#endif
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

#ifdef SORTBILD_POSIX_START
// The process prepared, its display asked and Qt's platform chosen; false after telling why the
// window cannot be opened.
bool prepareStart(int argc, char** argv)
{
    // First of all, so that nothing written from here on lands in the X socket or kills us.
    start::openClosedStandardDescriptors();
    start::ignoreBrokenPipes();
    start::shareOneHeapArena();
    start::mapLargeBlocksOfTheirOwn();
    start::keepThreadStacksSmall();
    // Qt aborts when it cannot reach its display and waits for ever on one that never answers;
    // say it plainly instead. The bus on the display is asked in the same round and under the
    // same deadline, and the room to start is checked while they answer.
    bool room = false;
    const start::PlatformChoice choice = start::choosePlatform(argc, argv, start::answerDeadline,
        !start::sessionBusKnown(), [&room] { room = start::roomToStart(); });
    if (!choice.reachable) {
        tellStartProblem(choice.problem);
        return false;
    }
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    if (!choice.x11Display.empty())
        setenv("DISPLAY", choice.x11Display.c_str(), 1);
    if (!room) {
        tellStartProblem("sortbild: the window cannot be opened, because there is not enough "
                         "memory to start.");
        return false;
    }
    // Before the application object, which makes Qt's D-Bus clients look for their bus.
    start::keepOffAbsentSessionBus(choice.autolaunchedBus);
    return true;
}
#else
// Windows' own desktop is always there: only Qt's plugin for it can be missing, which Qt would
// tell in a sentence of its own about reinstalling.
bool prepareStart(int, char**)
{
    const std::vector<std::string> platforms = start::platformsQtHas({});
    if (std::find(platforms.begin(), platforms.end(), "windows") != platforms.end())
        return true;
    tellStartProblem("sortbild: the window cannot be opened, because Qt has no platform "
                     "\"windows\".");
    return false;
}

// Where the user names no platform (-platform, QT_QPA_PLATFORM), the program's arguments with
// Qt's FreeType engine chosen for the windows platform: it draws the shipped face as the X11
// build does, where Windows' own engines (GDI, DirectWrite) draw it another way.
std::vector<char*> withPlatformChoice(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    const bool named = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument) == "-platform"
            || std::string_view(argument) == "--platform";
    });
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    if (!named && (variable == nullptr || *variable == '\0')) {
        static char option[] = "-platform";
        static char platform[] = "windows:fontengine=freetype";
        arguments.insert(
            arguments.begin() + std::min<std::ptrdiff_t>(1, argc), { option, platform });
    }
    arguments.push_back(nullptr);
    return arguments;
}
#endif

} // namespace

int runProgram(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow)
{
    if (!prepareStart(argc, argv))
        return 1;
#ifndef SORTBILD_POSIX_START
    std::vector<char*> arguments = withPlatformChoice(argc, argv);
    argc = int(arguments.size()) - 1;
    argv = arguments.data();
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
