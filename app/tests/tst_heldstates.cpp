// A build from full screen or maximized, or one that meets either while it fits the window,
// ends with the window in its normal state, shown at the size the fitting gave it.
#include "toolkit/twips.h"
#include "windowprobe.h"

#include <QTimer>
#include <QWindow>
#include <QtTest>

class TestHeldStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }
    void buildReturnsToNormalState_data();
    void buildReturnsToNormalState();
};

void TestHeldStates::buildReturnsToNormalState_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("duringFitting");
    QTest::newRow("full screen before the build") << Qt::WindowFullScreen << false;
    QTest::newRow("full screen during the fitting") << Qt::WindowFullScreen << true;
    QTest::newRow("maximized before the build") << Qt::WindowMaximized << false;
    QTest::newRow("maximized during the fitting") << Qt::WindowMaximized << true;
}

void TestHeldStates::buildReturnsToNormalState()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, duringFitting);
    frmMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    probe::typeCount(form, QStringLiteral("650"));

    bool askedWhileRunning = false;
    if (duringFitting) {
        // The fitting pumps events, so the timer fires inside it.
        QTimer::singleShot(0, &form, [&form, &askedWhileRunning, state] {
            askedWhileRunning = form.commandRunning();
            form.setWindowState(state);
        });
    } else {
        form.setWindowState(state);
        QTRY_COMPARE(form.windowHandle()->windowStates(), Qt::WindowStates(state));
    }
    probe::click(form, "btnBuildArray");

    QCOMPARE(askedWhileRunning, duringFitting);
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    QCOMPARE(form.windowHandle()->windowStates(), Qt::WindowNoState);
    QCOMPARE(form.frameGeometry().size(),
        QSize(toolkit::toPixels(form.outerWidth()), toolkit::toPixels(form.outerHeight())));
    auto* surface = probe::control<toolkit::Surface>(form, "picDisplay");
    QCOMPARE(surface->innerWidth(), 652);
    QVERIFY(form.rect().contains(surface->geometry()));
}

QTEST_MAIN(TestHeldStates)
#include "tst_heldstates.moc"
