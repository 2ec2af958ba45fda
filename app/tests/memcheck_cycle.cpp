// One cycle of the real window for a run under valgrind: a refused count answered in the warning
// box, a build of 20, QuikSort, then a close; the result is checked, so that a run which did
// nothing cannot pass.
#include "toolkit/look.h"
#include "windowprobe.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    frmMain form;
    form.show();
    QApplication::processEvents();

    auto* count = probe::control<QLineEdit>(form, "edtAnzahl");
    auto* build = probe::control<QPushButton>(form, "btnBuildArray");
    count->setText(QStringLiteral("5"));
    const probe::WarningSeen box = probe::answeringWarning([build] { build->click(); });
    count->setText(QStringLiteral("20"));
    build->click();
    probe::control<QPushButton>(form, "btnQuickSort")->click();
    const bool sorted = box.times == 1 && form.values() == probe::zeroTo(20)
        && probe::listLines(form).size() == 21;

    form.close();
    QApplication::processEvents();
    if (!sorted) {
        std::fputs(
            "memcheck_cycle: the box was not answered, or the set not built and sorted\n", stderr);
        return 1;
    }
    return 0;
}
