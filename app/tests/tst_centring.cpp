// Where doCenterForm puts the window, for the screens people have: one monitor or several, a
// panel on any edge, a screen smaller than the window.
#include "app/centring.h"

#include <QtTest>

class TestCentring : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data();
    void centredPosition();
};

namespace {
// 15 twips a pixel, so that each row reads in pixels.
QRectF area(int x, int y, int width, int height)
{
    return { x * 15.0, y * 15.0, width * 15.0, height * 15.0 };
}
QSizeF size(qreal width, qreal height) { return QSizeF(width, height) * 15; }
QPointF corner(qreal x, qreal y) { return QPointF(x, y) * 15; }
} // namespace

void TestCentring::centredPosition_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QRectF>("available");
    QTest::addColumn<QRectF>("desktop");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QPointF>("position");

    const QRectF xga = area(0, 0, 1024, 768);
    QTest::newRow("442 x 198 px on 1024 x 768 goes to pixel 291, 275")
        << xga << xga << xga << size(442, 198) << corner(291, 275);
    QTest::newRow("odd width gives half a twip")
        << xga << xga << xga << QSizeF(6541, 2970) << QPointF(4409.5, 4125);
    QTest::newRow("a panel does not move a window that fits beside it")
        << xga << area(0, 0, 1024, 728) << xga << size(442, 198) << corner(291, 275);
    QTest::newRow("as large as the free area, it is centred on the whole screen")
        << xga << area(0, 0, 1024, 728) << xga << size(1024, 728) << corner(0, 10);

    const QRectF right = area(1280, 0, 1280, 1024);
    const QRectF pair = area(0, 0, 2560, 1024);
    QTest::newRow("right monitor primary: centred on it, not at the desktop's left")
        << right << right << pair << size(929, 685) << corner(1455.5, 159.5);
    const QRectF lower = area(0, 1024, 1280, 1024);
    QTest::newRow("lower monitor primary: centred on it, not at the desktop's top")
        << lower << lower << area(0, 0, 1280, 2048) << size(929, 685) << corner(175.5, 1183.5);
    const QRectF left = area(-1280, 0, 1280, 1024);
    QTest::newRow("primary left of the desktop's origin")
        << left << left << area(-1280, 0, 2560, 1024) << size(929, 685) << corner(-1104.5, 159.5);

    const QRectF netbook = area(0, 0, 1024, 600);
    QTest::newRow("taller than 1024 x 600: top at the screen's top, centred across")
        << netbook << netbook << netbook << size(929, 685) << corner(47.5, 0);
    QTest::newRow("larger than 800 x 600 both ways: corner at the screen's corner") << area(0, 0,
        800, 600) << area(0, 0, 800, 600) << area(0, 0, 800, 600) << size(929, 685) << corner(0, 0);
    QTest::newRow("wider than the screen only: left at its left, top as centred")
        << xga << xga << xga << size(1100, 198) << corner(0, 275);
    QTest::newRow("taller than the area above a bottom panel: top at the area's top")
        << area(0, 0, 1280, 720) << area(0, 0, 1280, 680) << area(0, 0, 1280, 720) << size(929, 685)
        << corner(175.5, 0);
    QTest::newRow("too tall under a top panel: top just below the panel")
        << netbook << area(0, 30, 1024, 570) << netbook << size(929, 685) << corner(47.5, 30);
    QTest::newRow("too wide beside a left panel: left just right of the panel") << area(0, 0, 800,
        600) << area(48, 0, 752, 600) << area(0, 0, 800, 600) << size(760, 400) << corner(48, 90);
    QTest::newRow("too large for a monitor between two: corner at its corner, not the desktop's")
        << area(1280, 0, 800, 600) << area(1280, 0, 800, 600) << area(0, 0, 3360, 1024)
        << size(929, 685) << corner(1280, 0);

    // A portrait primary of 768 x 1024 beside a landscape one of 1280 x 1024.
    const QRectF portraitRight = area(1280, 0, 768, 1024);
    const QRectF portraitLeft = area(0, 0, 768, 1024);
    const QRectF portraitPair = area(0, 0, 2048, 1024);
    QTest::newRow("too wide at the desktop's right end: back onto the left monitor, close box on")
        << portraitRight << portraitRight << portraitPair << size(929, 685)
        << corner(2048 - 929, 159.5);
    QTest::newRow("and with a left panel: as far back, the panel's strip overlapped")
        << portraitRight << area(1328, 0, 720, 1024) << portraitPair << size(929, 685)
        << corner(2048 - 929, 159.5);
    QTest::newRow("too wide at the desktop's left end: at its left, over onto the right monitor")
        << portraitLeft << portraitLeft << portraitPair << size(929, 685) << corner(0, 159.5);
    QTest::newRow("too wide beside a left panel at the left end: just right of the panel")
        << portraitLeft << area(48, 0, 720, 1024) << portraitPair << size(929, 685)
        << corner(48, 159.5);
    QTest::newRow("wider than the whole desktop: at the desktop's left edge")
        << area(800, 0, 800, 600) << area(800, 0, 800, 600) << area(0, 0, 1600, 600)
        << size(1700, 400) << corner(0, 90);
}

void TestCentring::centredPosition()
{
    QFETCH(QRectF, screen);
    QFETCH(QRectF, available);
    QFETCH(QRectF, desktop);
    QFETCH(QSizeF, window);
    QFETCH(QPointF, position);
    QCOMPARE(app::centredPosition({ screen, available, desktop }, window), position);
}

QTEST_GUILESS_MAIN(TestCentring)
#include "tst_centring.moc"
