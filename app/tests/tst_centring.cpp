// Where doCenterForm puts the window, for the screens people have: one monitor or several, a
// panel on any edge, a screen smaller than the window.
#include "app/centring.h"

#include <QtTest>

// Feeds made-up monitor layouts to app::centredPosition and compares the corner it returns, so no
// window and no real monitor takes part. A row holds one layout, one window size and the expected
// corner, all in twips.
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
// Takes pixels and gives twips: size(442, 198) is 6630 x 2970. A row that needs a size between
// pixels builds its QSizeF directly.
QSizeF size(qreal width, qreal height) { return QSizeF(width, height) * 15; }
// Takes fractions, because centring an odd number of pixels ends on a half: corner(218.5, 40) is
// 3277.5, 600 twips.
QPointF corner(qreal x, qreal y) { return QPointF(x, y) * 15; }
using Areas = QList<QRectF>;
// The title bar of openbox's frame, 24 px high with the close box at its right end.
constexpr qreal title = 24 * 15.0;
} // namespace

void TestCentring::centredPosition_data()
{
    QTest::addColumn<QRectF>("screen");
    // The monitor less its panels; equal to screen where there are none.
    QTest::addColumn<QRectF>("available");
    // The rectangle round all monitors. It can start left of zero, and it can contain places that
    // no monitor shows.
    QTest::addColumn<QRectF>("desktop");
    QTest::addColumn<Areas>("neighbours"); // the other monitors less their panels
    QTest::addColumn<QSizeF>("window");
    // Qt Test wants the column's exact type, so rows write 0.0 and 360.0; a plain 0 would be an
    // int and be rejected.
    QTest::addColumn<qreal>("titleHeight");
    QTest::addColumn<QPointF>("position");

    // One screen without panels: centred, 10 px above the middle, whatever the title bar.
    const QRectF xga = area(0, 0, 1024, 768);
    // Across, (1024 - 442) / 2 = 291; down, (768 - 198) / 2 = 285, less the 10 px gives 275.
    QTest::newRow("442 x 198 px on 1024 x 768 goes to pixel 291, 275")
        << xga << xga << xga << Areas {} << size(442, 198) << title << corner(291, 275);
    // (15360 - 6541) / 2 = 4409.5, so the result must not be rounded to whole twips.
    QTest::newRow("odd width gives half a twip")
        << xga << xga << xga << Areas {} << QSizeF(6541, 2970) << title << QPointF(4409.5, 4125);
    QTest::newRow("after Build 650 on 1366 x 768: 929 x 701 goes to 218.5, 23.5")
        << area(0, 0, 1366, 768) << area(0, 0, 1366, 768) << area(0, 0, 1366, 768) << Areas {}
        << size(929, 701) << title << corner(218.5, 23.5);
    QTest::newRow("the title bar before the frame is known: the same place")
        << xga << xga << xga << Areas {} << size(442, 198) << 0.0 << corner(291, 275);

    // A window that fits: centred on the whole monitor, then moved into its free area.
    QTest::newRow("a panel does not move a window that fits beside it")
        << xga << area(0, 0, 1024, 728) << xga << Areas {} << size(442, 198) << title
        << corner(291, 275);
    // Centring alone gives (768 - 728) / 2 - 10 = 10, which puts the bottom edge at 738, past the
    // free area's end at 728; the window moves up by those 10 px.
    QTest::newRow("as large as the area above a bottom panel: in it, not 10 px into the panel")
        << xga << area(0, 0, 1024, 728) << xga << Areas {} << size(1024, 728) << title
        << corner(0, 0);
    const QRectF laptop = area(0, 0, 1366, 768);
    // Centred, the top would be at (768 - 685) / 2 - 10 = 31.5, under the panel, so it moves down
    // to 40.
    QTest::newRow("1366 x 768 with a 40 px top panel: down below the panel, not under it")
        << laptop << area(0, 40, 1366, 728) << laptop << Areas {} << size(929, 685) << title
        << corner(218.5, 40);
    // A window that fits its monitor is centred on that one, whatever stands beside it: 218.5
    // comes from the width 1366, where the desktop's 2732 would give 901.5.
    QTest::newRow("a 40 px top panel across two monitors: below it on the primary")
        << laptop << area(0, 40, 1366, 728) << area(0, 0, 2732, 768)
        << Areas { area(1366, 40, 1366, 728) } << size(929, 685) << title << corner(218.5, 40);
    // At 144 dpi a pixel is 10 twips: 1920 x 1080 px with a 32 px top panel.
    QTest::newRow("a 32 px top panel at 144 dpi: below it")
        << QRectF(0, 0, 19200, 10800) << QRectF(0, 320, 19200, 10480) << QRectF(0, 0, 19200, 10800)
        << Areas {} << size(929, 701) << 360.0 << QPointF(2632.5, 320);
    const QRectF sxga = area(0, 0, 1280, 1024);
    // Centred, the left edge would be at 175.5, which is 24.5 px inside the dock.
    QTest::newRow("a 200 px left dock over the frame's left 24 px: just right of the dock")
        << sxga << area(200, 0, 1080, 1024) << sxga << Areas {} << size(929, 685) << title
        << corner(200, 159.5);
    // Centred, the right edge would be at 175.5 + 929 = 1104.5, past the free area's end at 1100,
    // so the left edge becomes 1100 - 929 = 171.
    QTest::newRow("a right panel over the close box: just left of the panel")
        << sxga << area(0, 0, 1100, 1024) << sxga << Areas {} << size(929, 685) << title
        << corner(171, 159.5);

    const QRectF right = area(1280, 0, 1280, 1024);
    const QRectF pair = area(0, 0, 2560, 1024);
    // 1280 + (1280 - 929) / 2 = 1455.5; the monitor's own offset must be added after centring.
    QTest::newRow("right monitor primary: centred on it, not at the desktop's left")
        << right << right << pair << Areas { area(0, 0, 1280, 1024) } << size(929, 685) << title
        << corner(1455.5, 159.5);
    const QRectF lower = area(0, 1024, 1280, 1024);
    QTest::newRow("lower monitor primary: centred on it, not at the desktop's top")
        << lower << lower << area(0, 0, 1280, 2048) << Areas { area(0, 0, 1280, 1024) }
        << size(929, 685) << title << corner(175.5, 1183.5);
    const QRectF left = area(-1280, 0, 1280, 1024);
    // Negative coordinates are valid places: -1280 + 175.5 = -1104.5. Holding the corner at zero
    // or above would put the window on the other monitor.
    QTest::newRow("primary left of the desktop's origin")
        << left << left << area(-1280, 0, 2560, 1024) << Areas { area(0, 0, 1280, 1024) }
        << size(929, 685) << title << corner(-1104.5, 159.5);
    const QRectF beside = area(1920, 312, 1366, 768);
    QTest::newRow("1366 x 768 at +1920+312 beside a 1920 x 1080: centred on it")
        << beside << beside << area(0, 0, 3286, 1080) << Areas { area(0, 0, 1920, 1080) }
        << size(927, 701) << title << corner(2139.5, 335.5);

    // Too large for the free area on one screen: the corner on it, the rest past the far edge.
    const QRectF netbook = area(0, 0, 1024, 600);
    // Centred, the top would be at -52.5, with the title bar out of reach; the top edge wins and
    // the bottom hangs over by 85 px.
    QTest::newRow("taller than 1024 x 600: top at the screen's top, centred across")
        << netbook << netbook << netbook << Areas {} << size(929, 685) << title << corner(47.5, 0);
    QTest::newRow("larger than 800 x 600 both ways: corner at the screen's corner")
        << area(0, 0, 800, 600) << area(0, 0, 800, 600) << area(0, 0, 800, 600) << Areas {}
        << size(929, 685) << title << corner(0, 0);
    // The two directions are settled separately: the width does not fit and goes to 0, while the
    // height fits and keeps its centred 275.
    QTest::newRow("wider than the screen only: left at its left, top as centred")
        << xga << xga << xga << Areas {} << size(1100, 198) << title << corner(0, 275);
    // The centred top, 7.5, is on the screen, but 685 px do not fit into the 680 free ones, so the
    // top goes to 0 and the last 5 px lie under the panel.
    QTest::newRow("taller than the area above a bottom panel: top at the area's top")
        << area(0, 0, 1280, 720) << area(0, 0, 1280, 680) << area(0, 0, 1280, 720) << Areas {}
        << size(929, 685) << title << corner(175.5, 0);
    QTest::newRow("too tall under a top panel: top just below the panel")
        << netbook << area(0, 30, 1024, 570) << netbook << Areas {} << size(929, 685) << title
        << corner(47.5, 30);
    // 760 px do not fit into the 752 free ones; the left edge stays clear of the panel at 48 and
    // the right one ends at 808, 8 px off the screen.
    QTest::newRow("too wide beside a left panel: left just right of the panel")
        << area(0, 0, 800, 600) << area(48, 0, 752, 600) << area(0, 0, 800, 600) << Areas {}
        << size(760, 400) << title << corner(48, 90);

    // Too wide with neighbours: both ends of the title bar on a monitor's free area.
    QTest::newRow("too large for a monitor between two: corner at its corner, not the desktop's")
        << area(1280, 0, 800, 600) << area(1280, 0, 800, 600) << area(0, 0, 3360, 1024)
        << Areas { area(0, 0, 1280, 1024), area(2080, 0, 1280, 1024) } << size(929, 685) << title
        << corner(1280, 0);
    // A portrait primary of 768 x 1024 beside a landscape one of 1280 x 1024.
    const QRectF portraitRight = area(1280, 0, 768, 1024);
    const QRectF portraitLeft = area(0, 0, 768, 1024);
    const QRectF portraitPair = area(0, 0, 2048, 1024);
    const Areas landscapeLeft { area(0, 0, 1280, 1024) };
    const Areas landscapeRight { area(768, 0, 1280, 1024) };
    // From the primary's left edge the window would end at 1280 + 929 = 2209, past the desktop's
    // end at 2048, so it starts at 1119, on the left monitor.
    QTest::newRow("too wide at the desktop's right end: back onto the left monitor, close box on")
        << portraitRight << portraitRight << portraitPair << landscapeLeft << size(929, 685)
        << title << corner(2048 - 929, 159.5);
    QTest::newRow("and with a left panel: as far back, the panel's strip overlapped")
        << portraitRight << area(1328, 0, 720, 1024) << portraitPair << landscapeLeft
        << size(929, 685) << title << corner(2048 - 929, 159.5);
    // The free area ends at 2000, so the limit for the right end is the panel's edge and not the
    // desktop's.
    QTest::newRow("and with a 48 px panel on its right: back until the close box is clear of it")
        << portraitRight << area(1280, 0, 720, 1024) << portraitPair << landscapeLeft
        << size(929, 685) << title << corner(2000 - 929, 159.5);
    // Centred, the left edge would be at -80.5. Held at 0, the window ends at 929, on the
    // neighbour that starts at 768.
    QTest::newRow("too wide at the desktop's left end: at its left, over onto the right monitor")
        << portraitLeft << portraitLeft << portraitPair << landscapeRight << size(929, 685) << title
        << corner(0, 159.5);
    QTest::newRow("too wide beside a left panel at the left end: just right of the panel")
        << portraitLeft << area(48, 0, 720, 1024) << portraitPair << landscapeRight
        << size(929, 685) << title << corner(48, 159.5);
    // 1024 x 768 at the desktop's right end with a 120 px left panel: 904 px free.
    QTest::newRow("a 120 px left panel at the right end: the corner back left of the panel")
        << area(1280, 0, 1024, 768) << area(1400, 0, 904, 768) << area(0, 0, 2304, 1024)
        << landscapeLeft << size(929, 685) << title << corner(1280 - 24, 31.5);
    // At the top of the primary the title bar's right end, at 929, would lie above the neighbour,
    // which starts at 200, and so on no monitor.
    QTest::newRow("a right neighbour that starts lower: down to its top, close box on it")
        << area(0, 0, 800, 600) << area(0, 0, 800, 600) << area(0, 0, 2080, 1224)
        << Areas { area(800, 200, 1280, 1024) } << size(929, 685) << title << corner(0, 200);
    // Here the centred top, 159.5, is itself a valid place on the primary, yet the neighbour's top
    // at 300 decides, because the title bar reaches over to it.
    QTest::newRow("a portrait primary on the left with a lower neighbour: down to its top")
        << portraitLeft << portraitLeft << area(0, 0, 2048, 1324)
        << Areas { area(768, 300, 1280, 1024) } << size(929, 685) << title << corner(0, 300);
    // No place shows both ends of a 1700 px title bar on a 1600 px desktop, so the left end is
    // kept and 100 px hang over at the right.
    QTest::newRow("wider than the whole desktop: at the desktop's left edge")
        << area(800, 0, 800, 600) << area(800, 0, 800, 600) << area(0, 0, 1600, 600)
        << Areas { area(0, 0, 800, 600) } << size(1700, 400) << title << corner(0, 90);
    // The desktop's left edge lies under the neighbour's 200 px panel, so the expected corner is
    // the primary's own at 800.
    QTest::newRow("wider than the desktop, a panel at its left: the corner kept clear of it")
        << area(800, 0, 800, 600) << area(800, 0, 800, 600) << area(0, 0, 1600, 600)
        << Areas { area(200, 0, 600, 600) } << size(1700, 400) << title << corner(800, 90);
}

void TestCentring::centredPosition()
{
    QFETCH(QRectF, screen);
    QFETCH(QRectF, available);
    QFETCH(QRectF, desktop);
    QFETCH(Areas, neighbours);
    QFETCH(QSizeF, window);
    QFETCH(qreal, titleHeight);
    QFETCH(QPointF, position);
    // The first three members are all QRectF, so the compiler would not notice two of them
    // swapped. From here on the name area means this variable and hides the helper.
    const app::ScreenArea area { screen, available, desktop,
        std::vector<QRectF>(neighbours.begin(), neighbours.end()) };
    QCOMPARE(app::centredPosition(area, window, titleHeight), position);
}

// Only rectangles are calculated, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestCentring)
#include "tst_centring.moc"
