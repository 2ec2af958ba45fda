// Tests of how the window's own geometry reaches the screen in a burst of changes such as the
// display fitting: one change and one paint a frame, each a frame's share, the burst waiting for
// the next frame once it has run that share ahead of the screen, and its last write always
// landing.
#include "handclock.h"
#include "toolkit/displaypace.h"
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/twips.h"

#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using Ms = toolkit::PaceClock::Ms;

namespace {

constexpr Ms frame = toolkit::displayStep;
constexpr int share = toolkit::DisplayPace::windowShare;

// Counts the paints of one widget.
class PaintCount final : public QObject
{
public:
    explicit PaintCount(QWidget& widget)
        : m_widget(widget)
    {
        widget.installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget& m_widget;
};

// Every size one object is told it has, in order.
class SizeLog final : public QObject
{
public:
    SizeLog(QObject& object, std::vector<QSize>& sizes)
        : m_object(object)
        , m_sizes(sizes)
    {
        object.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_object && event->type() == QEvent::Resize)
            m_sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }

private:
    QObject& m_object;
    std::vector<QSize>& m_sizes;
};

// A window whose frame is the one the test says the window manager foretells and the window
// system reports, and that completes its first placement as the program's window does: centred
// with its frame, in a 1000 x 800 area, at the first frame only.
class FramedForm final : public toolkit::Form
{
public:
    std::optional<QMargins> foretold;
    QMargins reported;
    int frameChanges = 0;
    int centrings = 0;

protected:
    std::optional<QMargins> foretoldFrame() const override { return foretold; }
    QMargins frameMargins() const override { return reported; }
    void onFrameChanged(bool first) override
    {
        ++frameChanges;
        if (!first)
            return;
        ++centrings;
        setOuterLeft(toolkit::toTwips((1000 - toolkit::toPixels(outerWidth())) / 2));
        setOuterTop(toolkit::toTwips((800 - toolkit::toPixels(outerHeight())) / 2));
    }
};

} // namespace

class TestWindowFrames : public QObject
{
    Q_OBJECT

private slots:
    void burstIsPacedToFrames_data();
    void burstIsPacedToFrames();
    void lateAnswerIsNotTaken();
    void placeWrittenOutlastsReportedMove_data();
    void placeWrittenOutlastsReportedMove();
    void frameTakenOnceWhole_data();
    void frameTakenOnceWhole();
};

void TestWindowFrames::burstIsPacedToFrames_data()
{
    QTest::addColumn<int>("pixels"); // the change of the window's width and height
    QTest::addColumn<int>("turnsPerMs"); // how many turns take a millisecond; 0: no time at all
    QTest::addColumn<int>("leastWaits");
    QTest::addColumn<int>("heldUpAt"); // the turn whose events take 20 ms; 0: none

    QTest::newRow("grows 491 px, turns take no time: a dozen sizes, the first at once")
        << 491 << 0 << 11 << 0;
    QTest::newRow("shrinks 640 px, turns take no time: sixteen frames") << -640 << 0 << 15 << 0;
    QTest::newRow("grows 3 px: no wait, one frame") << 3 << 0 << 0 << 0;
    QTest::newRow("grows 491 px on a slow machine: never ahead, never waits")
        << 491 << 10 << 0 << 0;
    QTest::newRow("grows 491 px, a turn a ms: still a share a step") << 491 << 1 << 0 << 0;
    QTest::newRow("shrinks 300 px, 4 turns a ms: still a share a step") << -300 << 4 << 0 << 0;
    QTest::newRow("shrinks 100 px, 100 turns a ms") << -100 << 100 << 1 << 0;
    QTest::newRow("grows 491 px, a turn held up in its events: still a share a step")
        << 491 << 0 << 11 << 100;
}

// The loop below is the fitting's: a twip a turn on the window and a child that follows it in
// pixels at once, then the event pump with its wait for the frame, the clock turned by the wait
// alone or by the turns' own cost. Every change that goes out before the last is a frame's
// share, however slow the turns: a change of a pixel or two would cost a frame as well.
void TestWindowFrames::burstIsPacedToFrames()
{
    QFETCH(int, pixels);
    QFETCH(int, turnsPerMs);
    QFETCH(int, leastWaits);
    QFETCH(int, heldUpAt);
    toolkit::Form form;
    auto* inside = new QWidget(&form);
    inside->setAutoFillBackground(true);
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    toolkit::QtEventPump pump(form);
    const int start = pixels > 0 ? 200 : 700;
    form.setClientSize(toolkit::toTwips(start), toolkit::toTwips(start));
    inside->resize(start, start);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();
    const PaintCount count(*inside);
    const int frameWidth = toolkit::toPixels(form.outerWidth()) - form.width();
    std::vector<Ms> sentAt;
    std::vector<int> widths { start };
    int changesSeen = form.pixelGeometryChanges();
    // A change goes out in the pump or at the frame's end, as the clock is turned.
    const auto noteChanges = [&] {
        for (; changesSeen < form.pixelGeometryChanges(); ++changesSeen) {
            sentAt.push_back(clock.now());
            widths.push_back(form.width());
        }
    };

    const int turns = std::abs(pixels) * static_cast<int>(toolkit::twipsPerPixel());
    const float step = pixels > 0 ? 1.0f : -1.0f;
    for (int turn = 1; turn <= turns; ++turn) {
        form.setOuterWidth(form.outerWidth() + step);
        form.setOuterHeight(form.outerHeight() + step);
        const int wanted = toolkit::toPixels(form.outerWidth()) - frameWidth;
        inside->resize(wanted, wanted);
        if (turn == heldUpAt)
            QTimer::singleShot(0, &form, [&clock] { clock.advance(frame + Ms(4)); });
        pump.pump();
        noteChanges();
        QVERIFY2(std::abs(form.width() - wanted) < share, qPrintable(QString::number(turn)));
        if (turnsPerMs > 0 && turn % turnsPerMs == 0) {
            clock.advance(Ms(1));
            noteChanges();
        }
    }
    form.landGeometry();
    const std::size_t paced = sentAt.size();
    noteChanges();

    QCOMPARE(form.width(), start + pixels);
    QCOMPARE(form.height(), start + pixels);
    // The landing keeps the pace as well.
    for (std::size_t i = 1; i < sentAt.size(); ++i)
        QVERIFY2(sentAt[i] - sentAt[i - 1] >= frame, qPrintable(QString::number(i)));
    for (std::size_t i = 1; i <= paced; ++i)
        QVERIFY2(std::abs(widths[i] - widths[i - 1]) >= share,
            qPrintable(QStringLiteral("%1 to %2").arg(widths[i - 1]).arg(widths[i])));
    QVERIFY(std::is_sorted(widths.begin(), widths.end(),
        [pixels](int a, int b) { return pixels > 0 ? a < b : a > b; }));
    QVERIFY2(clock.sleeps >= leastWaits, qPrintable(QString::number(clock.sleeps)));
    // One paint for every change that went out.
    QVERIFY2(count.paints <= static_cast<int>(sentAt.size()),
        qPrintable(QStringLiteral("%1 paints, %2 changes").arg(count.paints).arg(sentAt.size())));
}

// Two sizes go out a frame apart before the window system has answered the first, as under a
// window manager that answers late: its answer to the first, come after the second went out, is
// not passed on to the widgets, which would take the older size for a moment.
void TestWindowFrames::lateAnswerIsNotTaken()
{
    toolkit::Form form;
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    form.setClientSize(toolkit::toTwips(200), toolkit::toTwips(200));
    // Its filter comes before the form's own, so it sees only the answers passed on.
    form.winId();
    std::vector<QSize> passedOn;
    const SizeLog log(*form.windowHandle(), passedOn);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();
    passedOn.clear();

    for (const int side : { 200 + share, 200 + 2 * share }) {
        clock.advance(frame);
        form.setClientSize(toolkit::toTwips(side), toolkit::toTwips(side));
        QVERIFY(!form.showWritten());
    }
    QCoreApplication::processEvents();

    const QSize last(200 + 2 * share, 200 + 2 * share);
    QCOMPARE(form.size(), last);
    QCOMPARE(passedOn, std::vector<QSize> { last });
}

void TestWindowFrames::placeWrittenOutlastsReportedMove_data()
{
    QTest::addColumn<bool>("written"); // the program writes a place before the move is reported
    QTest::addColumn<bool>("writtenBack"); // the place it writes is where the window is
    QTest::addColumn<QPoint>("landsAt");

    const QPoint moved(40, 50);
    const QPoint written(300, 120);
    QTest::newRow("the window system moves it while a written place waits: that place goes out")
        << true << false << written;
    QTest::newRow("moved with nothing written, by the user say: it stays, and that is its place")
        << false << false << moved;
    QTest::newRow("moved after its place was written back as it was: it stays where moved")
        << true << true << moved;
}

// KWin and Mutter answer a fitting's changes late and move a growing window themselves to keep
// it on the screen; a move they report after the re-centring was written, before it went out,
// took its place, and the build's last change went out at the place of the turn before.
void TestWindowFrames::placeWrittenOutlastsReportedMove()
{
    QFETCH(bool, written);
    QFETCH(bool, writtenBack);
    QFETCH(QPoint, landsAt);
    toolkit::Form form;
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    form.setClientSize(toolkit::toTwips(200), toolkit::toTwips(200));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();

    // Written a step after the last change went out, the place waits for the step's end; one
    // written back as it was finds nothing to send there.
    if (written) {
        form.setOuterLeft(writtenBack ? form.outerLeft() : toolkit::toTwips(300));
        form.setOuterTop(writtenBack ? form.outerTop() : toolkit::toTwips(120));
    }
    if (writtenBack)
        clock.advance(frame);
    form.windowHandle()->setFramePosition(QPoint(40, 50));
    QCoreApplication::processEvents();
    form.landGeometry();
    QCoreApplication::processEvents();

    QCOMPARE(form.frameGeometry().topLeft(), landsAt);
    QCOMPARE(
        QPoint(toolkit::toPixels(form.outerLeft()), toolkit::toPixels(form.outerTop())), landsAt);
}

void TestWindowFrames::frameTakenOnceWhole_data()
{
    // The frame foretold before the window is shown (none where null), the frames the window
    // system reports in turn, each at an event that has the window look at its frame; the frame
    // taken in the end, the one the window was centred with (null: not centred), and how often
    // the frame changed.
    QTest::addColumn<QMargins>("foretold");
    QTest::addColumn<QList<QMargins>>("reported");
    QTest::addColumn<QMargins>("taken");
    QTest::addColumn<QMargins>("centredWith");
    QTest::addColumn<int>("frameChanges");

    // 300 x 200 in a 1 x 1 frame, the client area 35 px down in it.
    const QMargins unsized(0, 35, 1 - 300, 1 - 200 - 35);
    const QMargins whole(0, 35, 0, 0);
    const QMargins other(4, 22, 4, 4);
    const QMargins none;
    QTest::newRow("framed at once: taken at the first look, centred with it")
        << none << QList { whole } << whole << whole << 1;
    QTest::newRow("framed in steps, a 1 x 1 frame first: centred with the whole one")
        << none << QList { unsized, unsized, whole } << whole << whole << 1;
    QTest::newRow("a frame with a negative side and nothing after: none taken, the window kept")
        << none << QList { unsized, unsized } << none << none << 0;
    QTest::newRow("a frame changed after the first: the client area keeps its size and place")
        << none << QList { whole, other } << other << whole << 2;
    QTest::newRow("foretold and framed so, then taken away and given back: never centred")
        << whole << QList { whole, none, whole } << whole << none << 2;
    QTest::newRow("foretold one frame, framed with another: centred with the one seen")
        << other << QList { whole, none, whole } << whole << whole << 3;
}

// KWin 6.7 reparents a window into a 1 x 1 frame and sizes that frame a moment later; Qt read the
// first from the window tree, with negative right and bottom sides, and the window, its outer
// size shrunk to almost nothing, was centred at that and stayed there once the whole frame came.
// Where openbox foretold the frame, the frame it takes away for full screen was the first change
// seen, Qt reading none for a moment as it gave it back, and the window was centred again.
void TestWindowFrames::frameTakenOnceWhole()
{
    QFETCH(QMargins, foretold);
    QFETCH(QList<QMargins>, reported);
    QFETCH(QMargins, taken);
    QFETCH(QMargins, centredWith);
    QFETCH(int, frameChanges);
    FramedForm form;
    if (!foretold.isNull())
        form.foretold = foretold;
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    form.setPaceClock(std::move(owned));
    form.setClientSize(toolkit::toTwips(300), toolkit::toTwips(200));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.advance(frame);
    QCoreApplication::processEvents();
    const QPoint unframed = form.geometry().topLeft();

    for (const QMargins& margins : reported) {
        form.reported = margins;
        QEvent activated(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &activated);
        clock.advance(frame);
        form.landGeometry();
        QCoreApplication::processEvents();
    }

    QCOMPARE(form.frameChanges, frameChanges);
    QCOMPARE(form.centrings, centredWith.isNull() ? 0 : 1);
    QCOMPARE(toolkit::toPixels(form.outerWidth()), 300 + taken.left() + taken.right());
    QCOMPARE(toolkit::toPixels(form.outerHeight()), 200 + taken.top() + taken.bottom());
    QCOMPARE(form.size(), QSize(300, 200));
    const QPoint centred((1000 - 300 - centredWith.left() - centredWith.right()) / 2,
        (800 - 200 - centredWith.top() - centredWith.bottom()) / 2);
    QCOMPARE(form.geometry().topLeft(),
        form.centrings > 0 ? centred + QPoint(centredWith.left(), centredWith.top()) : unframed);
}

QTEST_MAIN(TestWindowFrames)
#include "tst_windowframes.moc"
