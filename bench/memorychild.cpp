// The child whose peak memory and closing the bench reads: it starts as the program does, with
// the program's own window and libraries, then either a build of the given count and
// "Auswahlverfahren", or cycles of a build of many values and one of few, printing the high-water
// mark of resident memory after each; or a ShellSort that runs until the window is closed,
// started from the event loop as a click of the user's would be.
//   sortbild-bench-memory COUNT          a build of COUNT and a selection sort
//   sortbild-bench-memory cycles CYCLES TO BACK [SORT]   CYCLES times a build of TO and one of
//                                        BACK, with the sort of that button between them
//   sortbild-bench-memory close          prints "sorting <window id>" and sorts until closed
#include "app/frmmain.h"
#include "app/startup.h"
#include "app/tests/drive.h"
#include "bench/childwaits.h"
#include "bench/process.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void buildAndSort(frmMain& form, int count)
{
    drive::build(form, count);
    drive::click(form, QStringLiteral("btnAuswahl"));
    std::printf(
        "peak-mb %.3f\nwindow %d %d\n", bench::peakResidentMb(), form.width(), form.height());
    QCoreApplication::exit(0);
}

void cycles(frmMain& form, int count, int to, int back, const QString& sort)
{
    for (int cycle = 0; cycle < count; ++cycle) {
        drive::build(form, to);
        if (!sort.isEmpty())
            drive::click(form, sort);
        drive::build(form, back);
        std::printf("peak-mb %.3f\n", bench::peakResidentMb());
        std::fflush(stdout);
    }
    QCoreApplication::exit(0);
}

void sortUntilClosed(frmMain& form)
{
    drive::build(form, 159);
    std::printf("sorting %s\n", QByteArray::number(form.winId()).constData());
    std::fflush(stdout);
    drive::click(form, QStringLiteral("btnShellSort"));
}

} // namespace

int main(int argc, char** argv)
{
    const bool cycling = argc > 1 && std::strcmp(argv[1], "cycles") == 0;
    const bool closing = argc > 1 && std::strcmp(argv[1], "close") == 0;
    const int count = argc > 1 + cycling ? std::atoi(argv[1 + cycling]) : 650;
    const int to = cycling && argc > 3 ? std::atoi(argv[3]) : 650;
    const int back = cycling && argc > 4 ? std::atoi(argv[4]) : 10;
    const QString sort = cycling && argc > 5 ? QString::fromLatin1(argv[5]) : QString();
    return app::runProgram(argc, argv, [=](frmMain& form) {
        QTimer::singleShot(0, &form, [=, &form] {
            bench::waitExposed(form);
            if (closing)
                sortUntilClosed(form);
            else if (cycling)
                cycles(form, count, to, back, sort);
            else
                buildAndSort(form, count);
        });
    });
}
