// The display fitting on the real window: any order of counts ends with an N + 2 pixel surface.
#include "windowprobe.h"

#include <QtTest>

// Builds sets of several sizes one after another in a single form and checks after each that
// surface, frame and window changed by the same amount. The form is kept between builds on
// purpose, as each fitting starts from the size the last one left.
class TestFitWindow : public QObject
{
    Q_OBJECT

private slots:
    void seriesOfBuildsFitsEachCount();
};

void TestFitWindow::seriesOfBuildsFitsEachCount()
{
    QLocale::setDefault(QLocale(QLocale::English));
    frmMain form;
    QVERIFY(probe::show(form));
    auto* surface = probe::control<toolkit::Surface>(form, "picDisplay");

    // Grows, shrinks, grows again, then repeats 159, where nothing may move.
    for (int count : { 650, 10, 159, 159 }) {
        const float surfaceBefore = form.displayPlacement().width();
        const float frameBefore = form.framePlacement().left();
        const float windowBefore = form.outerWidth();

        probe::typeCount(form, QString::number(count));
        probe::click(form, "btnBuildArray");

        const QString step = QStringLiteral("after a build of %1").arg(count);
        QVERIFY2(surface->innerWidth() == count + 2, qPrintable(step));
        QCOMPARE(form.displayPlacement().width(), form.displayPlacement().height());
        QCOMPARE(surface->innerHeight(), surface->innerWidth());
        // Negative when the surface shrinks; the frame's left edge and the window's width must
        // follow it either way.
        const float moved = form.displayPlacement().width() - surfaceBefore;
        QCOMPARE(form.framePlacement().left() - frameBefore, moved);
        QCOMPARE(form.outerWidth() - windowBefore, moved);
        // Every point of the set lies on the surface.
        QCOMPARE(probe::yellowPixels(surface->image()), probe::expectedPoints(form.values()));
    }
}

QTEST_MAIN(TestFitWindow)
#include "tst_fitwindow.moc"
