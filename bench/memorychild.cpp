// The child whose peak memory and closing the bench reads: the program's own window and
// libraries, then either a build of the given count and "Auswahlverfahren", or cycles of a
// build of 650 and a build of 10, printing the high-water mark of resident memory after each;
// or a ShellSort that runs until the window is closed, started from the event loop as a click
// of the user's would be.
#include "app/frmmain.h"
#include "bench/process.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A click runs the whole command before it returns.
void click(frmMain& form, const char* button)
{
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

void build(frmMain& form, int count)
{
    form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl"))->setText(QString::number(count));
    click(form, "btnBuildArray");
}

} // namespace

//   sortbild-bench-memory COUNT          a build of COUNT and a selection sort
//   sortbild-bench-memory cycles CYCLES  CYCLES times a build of 650 and one of 10
//   sortbild-bench-memory close          prints "sorting <window id>" and sorts until closed
int main(int argc, char** argv)
{
    const bool cycles = argc > 1 && std::strcmp(argv[1], "cycles") == 0;
    const bool close = argc > 1 && std::strcmp(argv[1], "close") == 0;
    const int count = argc > 1 + cycles ? std::atoi(argv[1 + cycles]) : 650;
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    frmMain form;
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (close) {
        build(form, 159);
        QTimer::singleShot(0, &form, [&form] {
            std::printf("sorting %s\n", QByteArray::number(form.winId()).constData());
            std::fflush(stdout);
            click(form, "btnShellSort");
        });
        return QApplication::exec();
    }
    if (!cycles) {
        build(form, count);
        click(form, "btnAuswahl");
        std::printf("peak-mb %.3f\n", bench::peakResidentMb());
        return 0;
    }
    for (int cycle = 0; cycle < count; ++cycle) {
        build(form, 650);
        build(form, 10);
        std::printf("peak-mb %.3f\n", bench::peakResidentMb());
        std::fflush(stdout);
    }
    return 0;
}
