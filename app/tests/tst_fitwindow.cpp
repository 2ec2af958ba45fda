// The display fitting on the real window: any order of counts ends with an N + 2 pixel surface,
// and the window placed anew for its new size.
#include "app/centring.h"
#include "toolkit/twips.h"
#include "windowprobe.h"

#include <QScreen>
#include <QtTest>

class TestFitWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void seriesOfBuildsFitsEachCount();
    void buildCentresTheWindowAgain_data();
    void buildCentresTheWindowAgain();
};

// A screen that the largest window fits, as most desktops are: the fitting then never centres
// the window itself, and the place after a build is the build's own.
void TestFitWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 1024));
}

void TestFitWindow::seriesOfBuildsFitsEachCount()
{
    frmMain form;
    QVERIFY(probe::show(form));
    auto* surface = probe::control<toolkit::Surface>(form, "picDisplay");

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
        const float moved = form.displayPlacement().width() - surfaceBefore;
        QCOMPARE(form.framePlacement().left() - frameBefore, moved);
        QCOMPARE(form.outerWidth() - windowBefore, moved);
        // Every point of the set lies on the surface.
        QCOMPARE(probe::yellowPixels(surface->image()), probe::expectedPoints(form.values()));
    }
}

void TestFitWindow::buildCentresTheWindowAgain_data()
{
    QTest::addColumn<QList<int>>("builds");
    QTest::newRow("Build 650") << QList<int> { 650 };
    QTest::newRow("Build 650, then Build 10") << QList<int> { 650, 10 };
}

// After the fitting the window stands where doCenterForm puts a window of its new size on the
// primary screen's free area; the fitting alone would leave it where it grew from.
void TestFitWindow::buildCentresTheWindowAgain()
{
    QFETCH(QList<int>, builds);
    frmMain form;
    QVERIFY(probe::show(form));
    for (const int count : builds)
        drive::build(form, count);

    const auto twips = [](const toolkit::TwipRect& rect) {
        return QRectF(qreal(rect.left), qreal(rect.top), qreal(rect.width), qreal(rect.height));
    };
    app::ScreenArea screen { twips(toolkit::screenRectTwips()),
        twips(toolkit::availableRectTwips()), twips(toolkit::desktopRectTwips()), {} };
    for (const toolkit::TwipRect& area : toolkit::neighbourAreasTwips())
        screen.neighbours.push_back(twips(area));
    const QPointF centred = app::centredPosition(screen,
        QSizeF(qreal(form.outerWidth()), qreal(form.outerHeight())), qreal(form.frameTopTwips()));
    QCOMPARE(QPointF(qreal(form.outerLeft()), qreal(form.outerTop())), centred);
    QCOMPARE(form.pos(),
        QPoint(toolkit::toPixels(float(centred.x())), toolkit::toPixels(float(centred.y()))));
}

QTEST_MAIN(TestFitWindow)
#include "tst_fitwindow.moc"
