// Tests of how the surface brings its pixels to the screen: one paint a frame, nothing lost
// at the end of a burst, and nothing at all while nothing changes.
#include "handclock.h"
#include "toolkit/surface.h"

#include <QPaintEvent>
#include <QTest>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

using Ms = toolkit::PaceClock::Ms;

namespace {

// Records the region of every paint the surface receives.
class PaintLog final : public QObject
{
public:
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }

    std::vector<QRegion> paints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

QRegion paintedSince(const PaintLog& log, std::size_t first)
{
    QRegion painted;
    for (std::size_t i = first; i < log.paints.size(); ++i)
        painted += log.paints[i];
    return painted;
}

} // namespace

class TestSurfaceFrames : public QObject
{
    Q_OBJECT

private slots:
    void drawsAreGatheredIntoFrames_data();
    void drawsAreGatheredIntoFrames();
    void burstIsPaintedWhole_data();
    void burstIsPaintedWhole();
};

void TestSurfaceFrames::drawsAreGatheredIntoFrames_data()
{
    QTest::addColumn<int>("apart");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("most");

    QTest::newRow("500 draws at once: the first paint and one more") << 0 << 500 << 2;
    QTest::newRow("64 draws 1 ms apart: one paint a frame") << 1 << 64 << 5;
    QTest::newRow("16 draws 4 ms apart: one paint a frame") << 4 << 16 << 5;
    QTest::newRow("30 draws 5 ms apart, as the timed pause spaces them") << 5 << 30 << 11;
    QTest::newRow("10 draws 16 ms apart: each its own paint") << 16 << 10 << 10;
    QTest::newRow("5 draws 40 ms apart: each its own paint") << 40 << 5 << 5;
}

// The pump runs after every draw, as the pauses run it, so Qt cannot merge the updates on its
// own: only the surface's frame keeps the paints down. Whatever waits for the frame's end must
// still be painted, and nothing after that.
void TestSurfaceFrames::drawsAreGatheredIntoFrames()
{
    QFETCH(int, apart);
    QFETCH(int, draws);
    QFETCH(int, most);
    QWidget window;
    window.resize(700, 700);
    auto* surface = new toolkit::Surface(Qt::black, &window);
    surface->setGeometry(0, 0, 652, 652);
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    surface->setPaceClock(std::move(owned));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintLog log(*surface);

    QRegion drawn;
    for (int i = 0; i < draws; ++i) {
        const QPoint point((i * 37) % 650, (i * 101) % 650);
        surface->setPixel(point.x(), point.y(), qRgb(255, 255, 0));
        drawn += QRect(point, QSize(1, 1));
        QCoreApplication::processEvents();
        clock.advance(Ms(apart));
    }
    for (int i = 0; i < 10; ++i) {
        clock.advance(Ms(10));
        QCoreApplication::processEvents();
    }
    const QRegion lost = drawn - paintedSince(log, 0);
    QVERIFY2(lost.isEmpty(), qPrintable(QString::number(lost.rectCount())));
    QVERIFY2(
        log.paints.size() <= std::size_t(most), qPrintable(QString::number(log.paints.size())));
}

void TestSurfaceFrames::burstIsPaintedWhole_data()
{
    QTest::addColumn<int>("points");

    QTest::newRow("one point") << 1;
    QTest::newRow("one exchange, four points") << 4;
    QTest::newRow("a burst of 500 points") << 500;
}

// A sort draws far faster than a screen shows: what it draws right after a paint waits for
// the frame's end, and must then be painted, however many points came, and the surface must
// fall quiet afterwards.
void TestSurfaceFrames::burstIsPaintedWhole()
{
    QFETCH(int, points);
    QWidget window;
    window.resize(700, 700);
    auto* surface = new toolkit::Surface(Qt::black, &window);
    surface->setGeometry(0, 0, 652, 652);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintLog log(*surface);

    surface->setPixel(1, 1, qRgb(255, 255, 0));
    QTRY_VERIFY(paintedSince(log, 0).contains(QPoint(1, 1)));
    const std::size_t afterFirst = log.paints.size();
    QRegion drawn;
    for (int i = 0; i < points; ++i) {
        const QPoint point((i * 37) % 650, (i * 101) % 650);
        surface->setPixel(point.x(), point.y(), qRgb(255, 255, 0));
        drawn += QRect(point, QSize(1, 1));
    }
    QTRY_VERIFY((drawn - paintedSince(log, afterFirst)).isEmpty());
    QVERIFY(log.paints.size() - afterFirst <= 2);

    const std::size_t settled = log.paints.size();
    QTest::qWait(100);
    QCOMPARE(log.paints.size(), settled);
}

QTEST_MAIN(TestSurfaceFrames)
#include "tst_surfaceframes.moc"
