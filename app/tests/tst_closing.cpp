// Closing the main window at any moment: idle, during the fitting, during each sort, and
// while the warning box is open. The close comes from inside the command's own pumping.
#include "sorting/commands.h"
#include "windowprobe.h"

#include <QElapsedTimer>
#include <QWindow>
#include <QtTest>

using probe::control;

namespace {

enum class Moment { Idle, Fitting, Sort, WarningBox };

// What the window showed at the moment it was closed, and the time since.
struct CloseMoment
{
    bool taken = false;
    probe::Snapshot shot;
    QElapsedTimer sinceClose;
};

// The window system's close request: it reaches the window as a spontaneous close event.
void requestClose(frmMain& form) { form.windowHandle()->close(); }

CloseMoment take(frmMain& form)
{
    CloseMoment moment;
    moment.taken = true;
    moment.shot = probe::snapshot(form);
    moment.sinceClose.start();
    return moment;
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closingEndsEverythingAtOnce_data();
    void closingEndsEverythingAtOnce();
};

void TestClosing::initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

void TestClosing::closingEndsEverythingAtOnce_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");

    QTest::newRow("idle, nothing built") << Moment::Idle << QString() << QString();
    QTest::newRow("fitting, growing 159 to 650")
        << Moment::Fitting << QString("btnBuildArray") << QString("650");
    QTest::newRow("fitting, shrinking 159 to 10")
        << Moment::Fitting << QString("btnBuildArray") << QString("10");
    for (const sorting::SortCommand& command : sorting::sortCommands)
        QTest::newRow(probe::text(command.caption).toUtf8().constData())
            << Moment::Sort << probe::text(command.button) << QString();
    QTest::newRow("warning box open")
        << Moment::WarningBox << QString("btnBuildArray") << QString("5");
}

void TestClosing::closingEndsEverythingAtOnce()
{
    QFETCH(Moment, moment);
    QFETCH(QString, button);
    QFETCH(QString, count);

    frmMain form;
    QVERIFY(probe::show(form));
    if (moment == Moment::Sort)
        probe::click(form, "btnBuildArray"); // 159, already fitted: quick
    const valueset::Values valuesBefore = form.values();
    if (!count.isEmpty())
        probe::typeCount(form, count);

    // A zero timer fires once in every run of the pump; the close comes on the tenth run
    // inside the command, or as soon as the warning box is up. A box still up a second later
    // outlived the close: it is answered, or the test would wait for ever.
    CloseMoment shot;
    int turns = 0;
    const probe::WarningAnswerer lateAnswer(1000);
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, &form, [&] {
        const bool boxUp = QApplication::activeModalWidget() != nullptr;
        const bool due
            = moment == Moment::WarningBox ? boxUp : form.commandRunning() && ++turns == 10;
        if (!due || shot.taken)
            return;
        shot = take(form);
        requestClose(form);
    });
    closer.start();

    if (moment == Moment::Idle) {
        shot = take(form);
        requestClose(form);
    } else {
        probe::click(form, button);
    }
    closer.stop();
    const qint64 unwindMs = shot.sinceClose.elapsed();
    const bool boxOutlivedClose = lateAnswer.seen().shown;

    QVERIFY2(shot.taken, "the close never came");
    QVERIFY2(!boxOutlivedClose, "the warning box stayed open over the closed window");
    QCOMPARE(shot.shot.commandWasRunning, moment != Moment::Idle);
    QVERIFY(!form.commandRunning());
    QVERIFY(!form.isVisible());
    // No window is left, so the application quits on the last window closed.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!form.findChild<QMessageBox*>("msgWarnung"));
    // Nothing was drawn, listed or moved after the close, and the command did not linger.
    QVERIFY(probe::surfaceImage(form) == shot.shot.surface);
    QCOMPARE(probe::listLines(form), shot.shot.lines);
    QCOMPARE(form.outerWidth(), shot.shot.outer[2]);
    QVERIFY2(unwindMs < 250, qPrintable(QString("unwound after %1 ms").arg(unwindMs)));
    if (moment != Moment::Sort)
        QVERIFY(form.values() == valuesBefore);
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
