// The child whose peak memory the bench reads: the program's own window and libraries, a
// build of the given count and "Auswahlverfahren", then the high-water mark of resident memory.
#include "app/frmmain.h"
#include "bench/process.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

// A click runs the whole command before it returns.
void click(frmMain& form, const char* button)
{
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 650;
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    frmMain form;
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl"))->setText(QString::number(count));
    click(form, "btnBuildArray");
    click(form, "btnAuswahl");
    std::printf("peak-mb %.3f\n", bench::peakResidentMb());
    return 0;
}
