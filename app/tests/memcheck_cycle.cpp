// One cycle of the real window for a run under valgrind: a refused count answered in the warning
// box, a build of 20, QuikSort, then a close; the result is checked, so that a run which did
// nothing cannot pass.
#include "app/frmmain.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

bool sortedZeroTo(const std::vector<std::int16_t>& values, int N)
{
    if (values.size() != static_cast<std::size_t>(N + 1))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != static_cast<std::int16_t>(i))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    frmMain form;
    form.show();
    QApplication::processEvents();

    auto* count = form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl"));
    auto* build = form.findChild<QPushButton*>(QStringLiteral("btnBuildArray"));
    count->setText(QStringLiteral("5"));
    int answered = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &form, [&answered] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++answered;
            box->accept();
        }
    });
    answer.start(10);
    build->click();
    answer.stop();
    count->setText(QStringLiteral("20"));
    build->click();
    form.findChild<QPushButton*>(QStringLiteral("btnQuickSort"))->click();
    const bool sorted = answered == 1 && sortedZeroTo(form.values(), 20)
        && form.findChild<QListWidget*>(QStringLiteral("lstValues"))->count() == 21;

    form.close();
    QApplication::processEvents();
    if (!sorted) {
        std::fputs(
            "memcheck_cycle: the box was not answered, or the set not built and sorted\n", stderr);
        return 1;
    }
    return 0;
}
