// The part of a monitor that the panels leave free, on desktops of one and of several monitors,
// from the work area, the panels' struts and the window manager's areas a monitor.
#include "toolkit/x11/freearea.h"

#include <QtTest>

using Values = QList<QList<quint32>>;

// Feeds rectangles and raw strut values, as plain numbers, through strutOf and freeArea and
// compares the rectangle left over. Each data row describes one monitor on a desktop; the test
// function turns the row into a Panels and asks once. The rows also fix which source wins: a
// monitor's own area over struts, and struts over the desktop's work area.
class TestFreeArea : public QObject
{
    Q_OBJECT

private slots:
    void freeArea_data();
    void freeArea();
};

namespace {
// _NET_WM_STRUT_PARTIAL of a panel along one edge, from start to end along it.
QList<quint32> top(quint32 height, quint32 startX, quint32 endX)
{
    // Twelve values: the widths at left, right, top and bottom, then a start and an end for each
    // edge in the same order. Ends are inclusive, so a panel across 1366 pixels runs from 0 to
    // 1365.
    return { 0, 0, height, 0, 0, 0, 0, 0, startX, endX, 0, 0 };
}
QList<quint32> bottom(quint32 height, quint32 startX, quint32 endX)
{
    return { 0, 0, 0, height, 0, 0, 0, 0, 0, 0, startX, endX };
}
QList<quint32> left(quint32 width, quint32 startY, quint32 endY)
{
    return { width, 0, 0, 0, startY, endY, 0, 0, 0, 0, 0, 0 };
}
QList<quint32> right(quint32 width, quint32 startY, quint32 endY)
{
    return { 0, width, 0, 0, 0, 0, startY, endY, 0, 0, 0, 0 };
}
} // namespace

void TestFreeArea::freeArea_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QRect>("workArea"); // a null rectangle for none
    QTest::addColumn<Values>("struts");
    QTest::addColumn<QList<QRect>>("monitorAreas");
    QTest::addColumn<QRect>("free");

    const QRect xga(0, 0, 1024, 768);
    QTest::newRow("one monitor, nothing said: the whole monitor")
        << xga << xga.size() << QRect() << Values() << QList<QRect>() << xga;
    QTest::newRow("one monitor, a bottom panel by _NET_WM_STRUT alone: along the whole edge")
        << xga << xga.size() << QRect() << Values { { 0, 0, 0, 40 } } << QList<QRect>()
        << QRect(0, 0, 1024, 728);

    // A 1366 x 600 primary at the left of a 1920 x 1080 monitor.
    const QRect shortPrimary(0, 0, 1366, 600);
    const QSize wide(3286, 1080);
    // Starts 30 down and ends at the desktop's bottom, 1080; cut to the 600-pixel primary it
    // leaves 570 rows.
    const QRect workAreaTop(0, 30, 3286, 1050);
    QTest::newRow("the desktop's work area alone, cut to the monitor")
        << shortPrimary << wide << workAreaTop << Values() << QList<QRect>()
        << QRect(0, 30, 1366, 570);
    QTest::newRow("a top panel on the shorter primary")
        << shortPrimary << wide << workAreaTop << Values { top(30, 0, 1365) } << QList<QRect>()
        << QRect(0, 30, 1366, 570);
    // The strut begins at x 1366, one past the primary's last column, so it takes nothing there.
    // The work area alone would have cost the primary 30 rows.
    QTest::newRow("a top panel on the other monitor leaves the primary whole, work area or not")
        << shortPrimary << wide << workAreaTop << Values { top(30, 1366, 3285) } << QList<QRect>()
        << shortPrimary;
    // The free part ends at 1080 - 520 = 560, so 40 of the primary's 600 rows are taken; the other
    // 480 lie below it.
    QTest::newRow("a bottom panel on the shorter primary counts from the desktop's bottom")
        << shortPrimary << wide << QRect() << Values { bottom(520, 0, 1365) } << QList<QRect>()
        << QRect(0, 0, 1366, 560);
    QTest::newRow("a strut of three values is none")
        << shortPrimary << wide << QRect() << Values { { 0, 0, 30 } } << QList<QRect>()
        << shortPrimary;

    // A 768 x 1024 portrait primary beside a 1280 x 1024 monitor.
    const QSize pair(2048, 1024);
    QTest::newRow("a left panel on a portrait primary at the left")
        << QRect(0, 0, 768, 1024) << pair << QRect() << Values { left(48, 0, 1023) }
        << QList<QRect>() << QRect(48, 0, 720, 1024);
    // Left struts count from the desktop's left edge: 1280 for the other monitor plus 48 for the
    // panel gives 1328.
    QTest::newRow("a left panel on a portrait primary right of the other monitor")
        << QRect(1280, 0, 768, 1024) << pair << QRect() << Values { left(1328, 0, 1023) }
        << QList<QRect>() << QRect(1328, 0, 720, 1024);
    // Counted from the desktop's right edge: 2048 - 808 = 1240, which leaves a 40-pixel panel on
    // this monitor.
    QTest::newRow("a right panel on the left monitor of two")
        << QRect(0, 0, 1280, 1024) << pair << QRect() << Values { right(808, 0, 1023) }
        << QList<QRect>() << QRect(0, 0, 1240, 1024);
    // Only the 24-pixel top strut spans this monitor's columns, hence 1024 - 24 = 1000 rows;
    // counting the 30-pixel one would give 994.
    QTest::newRow("panels on two edges of the primary, and one on the other monitor")
        << QRect(0, 0, 768, 1024) << pair << QRect()
        << Values { left(48, 0, 1023), top(24, 0, 767), top(30, 768, 2047) } << QList<QRect>()
        << QRect(48, 24, 720, 1000);
    QTest::newRow("a panel that would take the whole monitor is taken for none")
        << QRect(0, 0, 768, 1024) << pair << QRect() << Values { left(900, 0, 1023) }
        << QList<QRect>() << QRect(0, 0, 768, 1024);

    // The strut ends at x 40, far left of this monitor, so the 32 rows missing at the top can only
    // come from the second area.
    QTest::newRow("the window manager's area for each monitor comes before the struts")
        << QRect(1280, 0, 1280, 1024) << QSize(2560, 1024) << QRect()
        << Values { left(40, 0, 1023) }
        << QList<QRect> { QRect(0, 0, 1280, 1024), QRect(1280, 32, 1280, 992) }
        << QRect(1280, 32, 1280, 992);
}

void TestFreeArea::freeArea()
{
    QFETCH(QRect, monitor);
    QFETCH(QSize, desktop);
    QFETCH(QRect, workArea);
    QFETCH(Values, struts);
    QFETCH(QList<QRect>, monitorAreas);
    QFETCH(QRect, free);

    toolkit::x11::Panels panels;
    panels.desktop = desktop;
    // A null rectangle stands for a desktop that states no work area, so the member keeps its
    // initial state.
    if (!workArea.isNull())
        panels.workArea = workArea;
    for (const QList<quint32>& values : struts)
        if (const auto strut = toolkit::x11::strutOf({ values.begin(), values.end() }, desktop))
            panels.struts.push_back(*strut);
    panels.monitorAreas = { monitorAreas.begin(), monitorAreas.end() };
    QCOMPARE(toolkit::x11::freeArea(monitor, panels), free);
}

// Needs no display or X server, since every input is a plain value.
QTEST_GUILESS_MAIN(TestFreeArea)
#include "tst_freearea.moc"
