// Tests of geometry in twips: controls and the window keep what was written, show it rounded.
#include "toolkit/control.h"
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/twips.h"

#include <QTest>
#include <QWindow>

namespace {

// QCOMPARE on floats is fuzzy; as doubles the fuzz is far finer than a float's last bit, so
// the comparison is exact.
double exact(float twips) { return static_cast<double>(twips); }

} // namespace

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fifteenTwipsPerPixel();
    void controlKeepsTwipsShowsPixels_data();
    void controlKeepsTwipsShowsPixels();
    void pixelChangesCountOnlyRealChanges_data();
    void pixelChangesCountOnlyRealChanges();
    void formKeepsOuterTwips_data();
    void formKeepsOuterTwips();
    void shownFormKeepsClientSize_data();
    void shownFormKeepsClientSize();
    void minimizedFormShowsWritesOnRestore();
    void maximizedFormFillsItsAreaThenReturns();
};

void TestGeometry::fifteenTwipsPerPixel() { QCOMPARE(toolkit::twipsPerPixel(), 15.0f); }

void TestGeometry::controlKeepsTwipsShowsPixels_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QRect>("pixels");

    QTest::newRow("whole pixels") << 120.0f << 240.0f << 2415.0f << 2415.0f
                                  << QRect(8, 16, 161, 161);
    QTest::newRow("one twip over 161 px")
        << 50.0f << 120.0f << 2416.0f << 2416.0f << QRect(3, 8, 161, 161);
    QTest::newRow("exact half rounds up")
        << 52.5f << 7.5f << 2422.5f << 2422.5f << QRect(4, 1, 162, 162);
    QTest::newRow("just below the half")
        << 52.4f << 7.4f << 2422.4f << 2422.4f << QRect(3, 0, 161, 161);
    QTest::newRow("quarter twips")
        << 2520.25f << 0.75f << 187.5f << 2535.25f << QRect(168, 0, 13, 169);
    QTest::newRow("all zero") << 0.0f << 0.0f << 0.0f << 0.0f << QRect(0, 0, 0, 0);
}

void TestGeometry::controlKeepsTwipsShowsPixels()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QRect, pixels);
    QWidget parent;
    toolkit::Control<QWidget> control;
    control.create(&parent, toolkit::TwipRect {});

    control.setLeft(left);
    control.setTop(top);
    control.setWidth(width);
    control.setHeight(height);

    QCOMPARE(exact(control.left()), exact(left));
    QCOMPARE(exact(control.top()), exact(top));
    QCOMPARE(exact(control.width()), exact(width));
    QCOMPARE(exact(control.height()), exact(height));
    QCOMPARE(control->geometry(), pixels);
}

void TestGeometry::pixelChangesCountOnlyRealChanges_data()
{
    QTest::addColumn<bool>("moveLeft");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("changes");

    QTest::newRow("15 twips wider: one change") << false << 1.0f << 15 << 1;
    QTest::newRow("15 twips narrower: one change") << false << -1.0f << 15 << 1;
    QTest::newRow("7 twips wider: below the half") << false << 1.0f << 7 << 0;
    QTest::newRow("30 twips wider: two changes") << false << 1.0f << 30 << 2;
    QTest::newRow("15 twips to the right: one move") << true << 1.0f << 15 << 1;
    QTest::newRow("half twips, 30 steps: one change") << false << 0.5f << 30 << 1;
}

void TestGeometry::pixelChangesCountOnlyRealChanges()
{
    QFETCH(bool, moveLeft);
    QFETCH(float, step);
    QFETCH(int, steps);
    QFETCH(int, changes);
    QWidget parent;
    toolkit::Control<QWidget> control;
    control.create(&parent, toolkit::TwipRect { 1200, 120, 2415, 2415 });
    const int before = control.pixelChanges();

    for (int i = 0; i < steps; ++i) {
        if (moveLeft)
            control.setLeft(control.left() + step);
        else
            control.setWidth(control.width() + step);
    }

    QCOMPARE(control.pixelChanges() - before, changes);
    QCOMPARE(control->geometry(), toolkit::toPixels(control.rect()));
}

void TestGeometry::formKeepsOuterTwips_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("design size") << 1500.0f << 1200.0f << 6540.0f << 2595.0f << QSize(436, 173);
    QTest::newRow("one twip over 161 px") << 0.0f << 0.0f << 2416.0f << 2416.0f << QSize(161, 161);
    QTest::newRow("exact half rounds up") << 7.5f << 22.5f << 2422.5f << 2422.5f << QSize(162, 162);
    QTest::newRow("fractions below the half")
        << 0.25f << 0.5f << 9773.4f << 2595.1f << QSize(652, 173);
}

void TestGeometry::formKeepsOuterTwips()
{
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, pixels);
    toolkit::Form form;
    toolkit::QtEventPump pump(form);
    pump.pump();
    const QSize sizeBefore = form.size();
    const QPoint placeBefore = form.geometry().topLeft();
    const int resizesBefore = form.pixelResizes();

    form.setOuterLeft(left);
    form.setOuterTop(top);
    form.setOuterWidth(width);
    form.setOuterHeight(height);

    QCOMPARE(exact(form.outerLeft()), exact(left));
    QCOMPARE(exact(form.outerTop()), exact(top));
    QCOMPARE(exact(form.outerWidth()), exact(width));
    QCOMPARE(exact(form.outerHeight()), exact(height));
    // The writes of a turn reach the window together, at its event pump.
    QCOMPARE(form.size(), sizeBefore);
    QCOMPARE(form.geometry().topLeft(), placeBefore);
    pump.pump();
    QCOMPARE(form.pixelResizes() - resizesBefore, 1);
    // Not yet shown, the window has no frame: its own size is the outer size.
    QCOMPARE(form.size(), pixels);
    QCOMPARE(form.geometry().topLeft(), QPoint(toolkit::toPixels(left), toolkit::toPixels(top)));
}

void TestGeometry::shownFormKeepsClientSize_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("client");

    QTest::newRow("design client") << 6540.0f << 2595.0f << QSize(436, 173);
    QTest::newRow("fractional client") << 2422.5f << 2416.0f << QSize(162, 161);
}

// Once shown, the window manager's frame (two pixels a side on the offscreen platform) is
// added to the outer size, so the client keeps the size the program gave it.
void TestGeometry::shownFormKeepsClientSize()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, client);
    toolkit::Form form;
    form.setClientSize(width, height);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.size(), client);
    const QMargins frame = form.windowHandle()->frameMargins();
    const float frameWidth = toolkit::toTwips(frame.left() + frame.right());
    const float frameHeight = toolkit::toTwips(frame.top() + frame.bottom());
    QCOMPARE(exact(form.outerWidth()), exact(width + frameWidth));
    QCOMPARE(exact(form.outerHeight()), exact(height + frameHeight));
    QCOMPARE(form.frameGeometry().size(),
        QSize(toolkit::toPixels(form.outerWidth()), toolkit::toPixels(form.outerHeight())));
}

// Qt maps a minimized window again when its geometry changes, so what a command writes while
// the window is minimized waits for the restore.
void TestGeometry::minimizedFormShowsWritesOnRestore()
{
    toolkit::Form form;
    toolkit::QtEventPump pump(form);
    form.setClientSize(6540, 2595);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(form.isMinimized());
    const QSize minimizedSize = form.size();

    form.setOuterWidth(form.outerWidth() + 150);
    pump.pump();
    QCOMPARE(form.size(), minimizedSize);
    QVERIFY(form.isMinimized());

    form.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(form.size(), minimizedSize + QSize(10, 0));
}

// Qt's own title bar on Wayland offers a maximize box that the window never asked for; a
// maximized window must fill the area it is given, and comes back to its own size after.
void TestGeometry::maximizedFormFillsItsAreaThenReturns()
{
    toolkit::Form form;
    toolkit::QtEventPump pump(form);
    form.setClientSize(6540, 2595);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize own = form.size();

    form.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY(form.isMaximized());
    QTRY_VERIFY(form.width() > own.width() + 100);
    // A compositor bounds the maximized size by the limits the window gives it.
    QVERIFY(form.windowHandle()->maximumSize().width() > form.width());
    form.setOuterWidth(form.outerWidth() + 150);
    pump.pump();
    QVERIFY(form.width() > own.width() + 100);

    form.windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(form.size(), own + QSize(10, 0));
    QCOMPARE(form.windowHandle()->minimumSize(), form.size());
    QCOMPARE(form.windowHandle()->maximumSize(), form.size());
}

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
