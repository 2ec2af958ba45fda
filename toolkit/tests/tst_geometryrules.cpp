// Tests of who holds the window's geometry: each row a window manager's way that once cost the
// window its place, its frame or its size.
#include "toolkit/geometryrules.h"

#include <QTest>

using toolkit::GeometryRules;
using Follow = GeometryRules::Follow;
using Return = GeometryRules::Return;

// Checks the decisions of GeometryRules on plain values, without opening a window. One table gives
// a window's state, visibility, asked size and shown size, and a fresh rules object must answer
// each row for a move, a resize and a write. The other table drives one rules object through a
// request, the state and the way back, where the answers also depend on what was requested before.
// The metatypes let the states and both answer types stand as table columns.
Q_DECLARE_METATYPE(Qt::WindowStates)
Q_DECLARE_METATYPE(Follow)
Q_DECLARE_METATYPE(Return)

namespace {
// Rows turn on how the shown size compares with these: 1280 x 1024 is larger than fitted both
// ways, 800 x 570 is smaller both ways.
const QSize design(436, 173);
const QSize fitted(929, 685);
} // namespace

class TestGeometryRules : public QObject
{
    Q_OBJECT

private slots:
    void reportedMoves_data();
    void reportedMoves();
    void stateRequests_data();
    void stateRequests();
};

void TestGeometryRules::reportedMoves_data()
{
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<Follow>("follow");
    QTest::addColumn<bool>("mayApply");

    const Qt::WindowStates normal = Qt::WindowNoState;
    QTest::newRow("as asked, moved by the user: its frame and its new place")
        << normal << true << design << design << true << Follow::FrameAndPlace << true;
    QTest::newRow("as asked, moved by the program: its frame only")
        << normal << true << design << design << false << Follow::Frame << true;
    // QSize() is invalid, with -1 for width and height, so any real size exceeds it; the row keeps
    // a window without an asked size from passing as enlarged.
    QTest::newRow("before its first size: followed")
        << normal << true << QSize() << design << true << Follow::FrameAndPlace << true;
    QTest::newRow("maximized before the state is announced: enlarged, not followed")
        << normal << true << design << QSize(1280, 1000) << true << Follow::Nothing << true;
    QTest::newRow("enlarged and then full screen: held")
        << Qt::WindowStates(Qt::WindowFullScreen) << true << design << QSize(1280, 1024) << true
        << Follow::Nothing << false;
    // The state is already normal here, so only the size gives it away: 1280 x 1024 shown against
    // 929 x 685 asked. Writes may go out all the same.
    QTest::newRow("full screen left before the move back: not followed")
        << normal << true << fitted << QSize(1280, 1024) << true << Follow::Nothing << true;
    QTest::newRow("kept smaller on a small screen: still follows moves")
        << normal << true << fitted << QSize(800, 570) << true << Follow::FrameAndPlace << true;
    QTest::newRow("maximized: held") << Qt::WindowStates(Qt::WindowMaximized) << true << design
                                     << QSize(1280, 1000) << false << Follow::Nothing << false;
    QTest::newRow("minimized: held, for Qt would map it again")
        << Qt::WindowStates(Qt::WindowMinimized) << true << design << design << false
        << Follow::Nothing << false;
    // Differs from the row above in visibility alone, and that turns both answers round.
    QTest::newRow("minimized before it was ever shown: its own, and its writes go out")
        << Qt::WindowStates(Qt::WindowMinimized) << false << design << design << false
        << Follow::Frame << true;
}

void TestGeometryRules::reportedMoves()
{
    QFETCH(Qt::WindowStates, state);
    QFETCH(bool, visible);
    QFETCH(QSize, asked);
    QFETCH(QSize, shown);
    QFETCH(bool, byUser);
    QFETCH(Follow, follow);
    QFETCH(bool, mayApply);
    const GeometryRules rules(false);
    const GeometryRules::Window window { state, visible, asked, shown };
    QCOMPARE(rules.moved(window, byUser), follow);
    // resized() is not told who acted, so it yields the frame at most: a row that expects
    // FrameAndPlace for a move expects Frame here.
    QCOMPARE(rules.resized(window), follow == Follow::Nothing ? Follow::Nothing : Follow::Frame);
    QCOMPARE(rules.mayApply(window), mayApply);
}

void TestGeometryRules::stateRequests_data()
{
    QTest::addColumn<bool>("liftsLimits");
    QTest::addColumn<Qt::WindowState>("requested");
    QTest::addColumn<bool>("lifted");
    QTest::addColumn<Return>("back");

    QTest::newRow("maximize box of Wayland's title bar: limits lifted, then restored")
        << true << Qt::WindowMaximized << true << Return::RestoreLimitsAndApply;
    QTest::newRow("full screen on Wayland: the same")
        << true << Qt::WindowFullScreen << true << Return::RestoreLimitsAndApply;
    QTest::newRow("minimized on Wayland: nothing lifted")
        << true << Qt::WindowMinimized << false << Return::Apply;
    QTest::newRow("maximized by an X window manager, which sizes it itself")
        << false << Qt::WindowMaximized << false << Return::Apply;
}

// The request, the state met, and the way back to normal, in the order the platform reports
// them; while the limits are lifted, the window is the compositor's.
void TestGeometryRules::stateRequests()
{
    QFETCH(bool, liftsLimits);
    QFETCH(Qt::WindowState, requested);
    QFETCH(bool, lifted);
    QFETCH(Return, back);
    GeometryRules rules(liftsLimits);
    QCOMPARE(rules.liftLimitsFor(requested), lifted);
    const GeometryRules::Window inState { requested, true, design, QSize(1280, 1000) };
    QCOMPARE(rules.stateChanged(inState), Return::Hold);
    const GeometryRules::Window normal { Qt::WindowNoState, true, design, design };
    // The same call is made again after stateChanged() and must then follow the window, so the
    // rules have to remember lifted limits until the normal state is reported.
    QCOMPARE(rules.moved(normal, true), lifted ? Follow::Nothing : Follow::FrameAndPlace);
    QCOMPARE(rules.stateChanged(normal), back);
    QCOMPARE(rules.moved(normal, true), Follow::FrameAndPlace);
    // A second report of the normal state brings plain Apply, even where the first asked for the
    // limits back: they are restored once.
    QCOMPARE(rules.stateChanged(normal), Return::Apply);
}

QTEST_MAIN(TestGeometryRules)
#include "tst_geometryrules.moc"
