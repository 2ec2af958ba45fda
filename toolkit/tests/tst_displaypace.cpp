// Tests of the display's pace, state in and decision out on a clock turned by hand: when a
// change goes out, when it waits, and when its writer waits with it.
#include "toolkit/displaypace.h"

#include <QTest>

using toolkit::DisplayPace;
using Ms = DisplayPace::Ms;
using Occasion = DisplayPace::Occasion;
using Step = DisplayPace::Step;

Q_DECLARE_METATYPE(Occasion)
Q_DECLARE_METATYPE(Step)

namespace {
constexpr Ms frame { 16 };
constexpr int share = DisplayPace::windowShare;
constexpr Ms now { 1000 };
constexpr int never = -1;

// A pace whose last change was on the screen shownAgo ms before now (never: none yet).
DisplayPace paceShown(int shownAgo, int pixelShare)
{
    DisplayPace pace(frame, pixelShare);
    if (shownAgo != never) {
        const Ms at = now - Ms(shownAgo);
        pace.write(at);
        pace.decide(at, Occasion::Now, 0);
        pace.shown(at);
    }
    return pace;
}
} // namespace

class TestDisplayPace : public QObject
{
    Q_OBJECT

private slots:
    void changes_data();
    void changes();
    void geometry_data();
    void geometry();
    void paintJoinsTheOneOnItsWay();
    void answers_data();
    void answers();
};

void TestDisplayPace::changes_data()
{
    QTest::addColumn<int>("shownAgo");
    QTest::addColumn<int>("writtenAgo"); // never: nothing written since
    QTest::addColumn<int>("aheadBy");
    QTest::addColumn<Occasion>("occasion");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("after");

    QTest::newRow("nothing written: idle")
        << 20 << never << share << Occasion::Turn << Step::Idle << 0;
    QTest::newRow("never shown: at once") << never << 0 << 1 << Occasion::Turn << Step::Send << 0;
    QTest::newRow("a share, a frame after the last: at once")
        << 16 << 0 << share << Occasion::Turn << Step::Send << 0;
    QTest::newRow("a share within the frame: the writer waits for its end")
        << 5 << 0 << share << Occasion::Turn << Step::Wait << 11;
    QTest::newRow("a share within the frame, at an alarm: at the frame's end")
        << 5 << 0 << share << Occasion::Alarm << Step::Later << 11;
    QTest::newRow("a pixel after the frame, written now: not worth a frame")
        << 20 << 0 << 1 << Occasion::Turn << Step::Later << 16;
    QTest::newRow("short of a share, written 10 ms ago: a frame after the write")
        << 5 << 10 << share - 1 << Occasion::Alarm << Step::Later << 11;
    QTest::newRow("short of a share, left for a frame: the remainder goes")
        << 20 << 16 << 1 << Occasion::Alarm << Step::Send << 0;
    QTest::newRow("short of a share, left for a frame in the writer's turn: a frame more")
        << 20 << 16 << 1 << Occasion::Busy << Step::Later << 16;
    QTest::newRow("short of a share, left for two frames in the writer's turn: it goes")
        << 40 << 32 << 1 << Occasion::Busy << Step::Send << 0;
    QTest::newRow("short of a share, the writer done: it waits for the frame's end")
        << 5 << 0 << 1 << Occasion::Land << Step::Wait << 11;
    QTest::newRow("the writer done after the frame: at once")
        << 20 << 0 << 1 << Occasion::Land << Step::Send << 0;
    QTest::newRow("short of a share, whatever the pace: at once")
        << 5 << 0 << 1 << Occasion::Now << Step::Send << 0;
}

void TestDisplayPace::changes()
{
    QFETCH(int, shownAgo);
    QFETCH(int, writtenAgo);
    QFETCH(int, aheadBy);
    QFETCH(Occasion, occasion);
    QFETCH(Step, step);
    QFETCH(int, after);
    DisplayPace pace = paceShown(shownAgo, share);
    if (writtenAgo != never)
        pace.write(now - Ms(writtenAgo));

    const DisplayPace::Decision decision = pace.decide(now, occasion, aheadBy);

    QCOMPARE(decision.step, step);
    QCOMPARE(decision.after, Ms(after));
    QCOMPARE(pace.pending(), step == Step::Later || step == Step::Wait);
}

void TestDisplayPace::geometry_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("paintsHeld");
    QTest::addColumn<QRect>("sent");

    const QRect before(100, 100, 400, 300);
    QTest::newRow("back to what was sent: nothing goes") << before << Step::Idle << false << before;
    QTest::newRow("a share larger: the writer waits, the paints with it")
        << before.adjusted(0, 0, share, share) << Step::Wait << true << before;
    QTest::newRow("a share to the left: a move holds no paint")
        << before.translated(-share, 0) << Step::Wait << false << before;
    QTest::newRow("a pixel larger: held, paints and all")
        << before.adjusted(0, 0, 1, 0) << Step::Later << true << before;
}

// Sent at 1000 ms, the window is asked 5 ms later for a new geometry.
void TestDisplayPace::geometry()
{
    QFETCH(QRect, wanted);
    QFETCH(Step, step);
    QFETCH(bool, paintsHeld);
    QFETCH(QRect, sent);
    DisplayPace pace(frame, share);
    pace.write(now);
    QCOMPARE(pace.decide(now, Occasion::Turn, QRect(100, 100, 400, 300)).step, Step::Send);
    const Ms later = now + Ms(5);
    pace.write(later);

    QCOMPARE(pace.decide(later, Occasion::Turn, wanted).step, step);
    QCOMPARE(pace.paintsHeld(), paintsHeld);
    QCOMPARE(QRect(pace.sentPlace(), pace.sentSize()), sent);
    // At the frame's end, the writer gone, it goes whole, and the paints with it.
    pace.decide(now + frame, Occasion::Now, wanted);
    QCOMPARE(QRect(pace.sentPlace(), pace.sentSize()), wanted);
    QVERIFY(!pace.paintsHeld());
    QVERIFY(!pace.pending());
}

// A surface's paint is asked for and comes a moment later: what is drawn meanwhile joins it
// and does not wait a frame; once painted, the next change waits for the frame's end.
void TestDisplayPace::paintJoinsTheOneOnItsWay()
{
    DisplayPace pace(frame, 0);
    pace.write(now);
    QCOMPARE(pace.decide(now, Occasion::Alarm, 0).step, Step::Send);
    pace.write(now + Ms(1));
    QCOMPARE(pace.decide(now + Ms(1), Occasion::Alarm, 0).step, Step::Send);
    pace.shown(now + Ms(2));
    pace.write(now + Ms(3));
    const DisplayPace::Decision next = pace.decide(now + Ms(3), Occasion::Alarm, 0);
    QCOMPARE(next.step, Step::Later);
    QCOMPARE(next.after, Ms(15));
    QCOMPARE(pace.decide(now + Ms(18), Occasion::Alarm, 0).step, Step::Send);
}

void TestDisplayPace::answers_data()
{
    QTest::addColumn<QList<QSize>>("sent"); // one change a frame, in this order
    QTest::addColumn<QList<QSize>>("reported"); // the sizes the window reports, in this order
    QTest::addColumn<QList<bool>>("stale");

    const QSize a(400, 300), b(440, 340), c(480, 380);
    QTest::newRow("each answered before the next goes")
        << QList { a } << QList { a } << QList { false };
    QTest::newRow("an answer after the next went out: stale")
        << QList { a, b } << QList { a, b } << QList { true, false };
    QTest::newRow("two late answers, the server's and the window manager's")
        << QList { a, b, c } << QList { a, a, b, c } << QList { true, true, true, false };
    QTest::newRow("an answer passed over: the later ones still count")
        << QList { a, b, c } << QList { b, c } << QList { true, false };
    QTest::newRow("a size of the window manager's own is taken")
        << QList { a, b } << QList { QSize(420, 300), b } << QList { false, false };
    QTest::newRow("the last answered: an older size later is the window manager's own")
        << QList { a, b } << QList { b, a } << QList { false, false };
    QTest::newRow("a size sent again: its latest sending is answered")
        << QList { a, b, a } << QList { a, b } << QList { false, false };
}

// The changes go out a frame apart, each a share or more from the one before.
void TestDisplayPace::answers()
{
    QFETCH(QList<QSize>, sent);
    QFETCH(QList<QSize>, reported);
    QFETCH(QList<bool>, stale);
    DisplayPace pace(frame, share);
    Ms at = now;
    for (const QSize size : sent) {
        pace.write(at);
        QCOMPARE(pace.decide(at, Occasion::Turn, QRect(QPoint(100, 100), size)).step, Step::Send);
        at += frame;
    }

    QList<bool> found;
    for (const QSize size : reported)
        found << pace.staleAnswer(size);

    QCOMPARE(found, stale);
}

QTEST_MAIN(TestDisplayPace)
#include "tst_displaypace.moc"
