// Tests of the display fitting over a fake geometry: no widgets, 15 twips to the pixel.
#include "valueset/fitting.h"
#include "valueset/tests/fakegeometry.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {

// Fits a design window to each count in turn and forgets what that recorded.
void fitInTurn(fake::Geometry& g, const QList<int>& counts)
{
    // The order counts, since each fitting starts from the layout the one before it left: 159
    // after 650 and 10 grows, though the design surface already fits 159.
    for (const int count : counts)
        valueset::fitDisplay(g, static_cast<std::int16_t>(count));
    // Clears only the records, not the layout, so the turns checked later belong to the fitting
    // under test alone.
    g.forget();
}

} // namespace

// Each test sets up a fake geometry, runs fitDisplay and compares the final layout or the one
// recorded at each turn. The fake rounds twips / 15 to whole pixels, so a width of P pixels covers
// 15 * P - 7 to 15 * P + 7 twips; growing stops at the lower end and shrinking at the upper.
// QCOMPARE_EQ is used for the floats because QCOMPARE compares them with a tolerance, which would
// let one twip pass at large sizes.
class TestFitting : public QObject
{
    Q_OBJECT

private slots:
    void fittedCountChangesNothing_data();
    void fittedCountChangesNothing();
    void fitsInnerWidthAndMovesLayoutAsWhole_data();
    void fitsInnerWidthAndMovesLayoutAsWhole();
    void growingHeightFollowsSurface_data();
    void growingHeightFollowsSurface();
    void shrinkingHeightStopsBelowFrame_data();
    void shrinkingHeightStopsBelowFrame();
    void growingRecentresPastScreenEdge_data();
    void growingRecentresPastScreenEdge();
    void shrinkingNeverRecentres_data();
    void shrinkingNeverRecentres();
    void everyFrameShowsWholePicture_data();
    void everyFrameShowsWholePicture();
};

void TestFitting::fittedCountChangesNothing_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<qint16>("count");

    // 2415 / 15 = 161 = 159 + 2, so the design surface already fits.
    QTest::newRow("159 on the design surface") << QList<int> {} << qint16(159);
    QTest::newRow("650 again after 650") << QList<int> { 650 } << qint16(650);
    QTest::newRow("10 again after 10") << QList<int> { 10 } << qint16(10);
}

// With the width on target neither loop of fitDisplay is entered, so there is no event pump and no
// re-centring.
void TestFitting::fittedCountChangesNothing()
{
    QFETCH(QList<int>, before);
    QFETCH(qint16, count);
    fake::Geometry g;
    fitInTurn(g, before);
    // Taken after the earlier fittings, so that only the last one is measured.
    const fake::Layout start = g.layout;

    valueset::fitDisplay(g, count);

    QCOMPARE(g.layout, start);
    QCOMPARE(g.turns.size(), 0u);
    QCOMPARE(g.centreTurns.size(), 0u);
}

void TestFitting::fitsInnerWidthAndMovesLayoutAsWhole_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<float>("border");
    // The first width that shows N + 2 pixels when growing, the last one when shrinking.
    QTest::addColumn<float>("surfaceWidth");

    // 652 pixels are 9780 twips; 9772 / 15 still rounds to 651, and 9773 / 15 = 651.53 is the
    // first to round to 652.
    QTest::newRow("650 from design") << QList<int> {} << qint16(650) << 0.0f << 9773.0f;
    // 187 / 15 = 12.47 rounds to 12, while 188 would still round to 13.
    QTest::newRow("10 after 650") << QList<int> { 650 } << qint16(10) << 0.0f << 187.0f;
    QTest::newRow("159 after 10") << QList<int> { 650, 10 } << qint16(159) << 0.0f << 2408.0f;
    QTest::newRow("10 from design") << QList<int> {} << qint16(10) << 0.0f << 187.0f;
    QTest::newRow("650 from design, bordered window")
        << QList<int> {} << qint16(650) << 435.0f << 9773.0f;
}

void TestFitting::fitsInnerWidthAndMovesLayoutAsWhole()
{
    QFETCH(QList<int>, before);
    QFETCH(qint16, count);
    QFETCH(float, border);
    QFETCH(float, surfaceWidth);
    fake::Geometry g(border, border);
    fitInTurn(g, before);
    const fake::Layout start = g.layout;

    valueset::fitDisplay(g, count);

    QCOMPARE(g.surfaceInnerWidth(), count + 2);
    QCOMPARE_EQ(g.layout.surfaceWidth, surfaceWidth);
    QCOMPARE_EQ(g.layout.surfaceHeight, g.layout.surfaceWidth);
    // Negative when the surface shrinks. Every turn moves the width by one twip, so its absolute
    // value is also the number of turns: 9773 - 2415 = 7358 from the design to 650.
    const float moved = g.layout.surfaceWidth - start.surfaceWidth;
    QCOMPARE_EQ(g.layout.fraConfLeft - start.fraConfLeft, moved);
    QCOMPARE_EQ(g.layout.windowWidth - start.windowWidth, moved);
    QCOMPARE(g.turns.size(), std::size_t(std::abs(moved)));
}

void TestFitting::growingHeightFollowsSurface_data()
{
    QTest::addColumn<float>("windowHeight");
    QTest::addColumn<int>("heldTurns");
    QTest::addColumn<float>("endHeight");

    // Growing from the design surface, 2415 twips high, to 650: 7358 turns.
    QTest::newRow("design window grows with the surface from the first turn")
        << 2595.0f << 0 << 9953.0f;
    // A turn raises the window if surface + 550 is greater than its height. On turn t the surface
    // is still 2414 + t high, so a height H is held for H - 2964 turns, or for none if that is not
    // positive.
    QTest::newRow("window at surface + 549 grows from the first turn") << 2964.0f << 0 << 10322.0f;
    QTest::newRow("window at surface + 550 waits one turn") << 2965.0f << 1 << 10322.0f;
    // 5000 - 2964 = 2036 turns are held; the other 5322 bring the window to 10322, which is 9773 +
    // 549.
    QTest::newRow("tall window waits, then ends at surface + 549") << 5000.0f << 2036 << 10322.0f;
    QTest::newRow("window beyond the surface's reach keeps its height")
        << 20000.0f << 7358 << 20000.0f;
}

void TestFitting::growingHeightFollowsSurface()
{
    QFETCH(float, windowHeight);
    QFETCH(int, heldTurns);
    QFETCH(float, endHeight);
    fake::Geometry g;
    // The outer height is set while the decoration stays at 315, so valueset::windowHeight takes
    // 315 off and adds it again and compares this very number.
    g.layout.windowHeight = windowHeight;

    valueset::fitDisplay(g, 650);

    QCOMPARE(g.turns.size(), 7358u);
    // Checking every turn also catches a height that ends right but moved at the wrong time.
    for (std::size_t turn = 1; turn <= g.turns.size(); ++turn) {
        const float rise = float(std::max(0, int(turn) - heldTurns));
        QCOMPARE_EQ(g.turns[turn - 1].windowHeight, windowHeight + rise);
    }
    QCOMPARE_EQ(g.layout.windowHeight, endHeight);
}

void TestFitting::shrinkingHeightStopsBelowFrame_data()
{
    // The height of the frame inside the window, which shrinkTurn reads; the window manager's
    // frame stays at 315 twips here.
    QTest::addColumn<float>("frameHeight");
    QTest::addColumn<float>("windowHeight");
    QTest::addColumn<float>("surfaceWidth");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<int>("loweredTurns");

    // From the design surface to 10: 2228 turns, with the design frame 2535 twips high.
    QTest::newRow("design window below frame + 500 keeps its height")
        << 2535.0f << 2595.0f << 2415.0f << qint16(10) << 0;
    QTest::newRow("window at frame + 499 keeps its height")
        << 2535.0f << 3034.0f << 2415.0f << qint16(10) << 0;
    // 3035 >= 2535 + 500 holds once; at 3034 it no longer does.
    QTest::newRow("window at frame + 500 drops one twip")
        << 2535.0f << 3035.0f << 2415.0f << qint16(10) << 1;
    // 5000 - 3034 = 1966 turns lower the window, and the remaining 262 leave it alone.
    QTest::newRow("tall window stops at frame + 499")
        << 2535.0f << 5000.0f << 2415.0f << qint16(10) << 1966;
    QTest::newRow("very tall window falls every turn")
        << 2535.0f << 9000.0f << 2415.0f << qint16(10) << 2228;
    // 16776717 + 500 is a tie at 2^24 and rounds down to the window's own height, so the window
    // drops to two twips below the exact sum; 8 turns from 162 to 161 pixels.
    QTest::newRow("frame + 500 rounded to float at 2^24")
        << 16776717.0f << 16777216.0f << 2430.0f << qint16(159) << 1;
}

void TestFitting::shrinkingHeightStopsBelowFrame()
{
    QFETCH(float, frameHeight);
    QFETCH(float, windowHeight);
    QFETCH(float, surfaceWidth);
    QFETCH(qint16, count);
    QFETCH(int, loweredTurns);
    fake::Geometry g;
    g.layout.frameHeight = frameHeight;
    g.layout.windowHeight = windowHeight;
    // The width alone decides how many turns there are; the height is set with it to keep the
    // surface square.
    g.layout.surfaceWidth = g.layout.surfaceHeight = surfaceWidth;

    valueset::fitDisplay(g, count);

    // Without a recorded turn the loop below would check nothing and pass.
    QVERIFY(!g.turns.empty());
    for (std::size_t turn = 1; turn <= g.turns.size(); ++turn) {
        // The fall grows by one twip a turn until loweredTurns is reached, then stays.
        const float fall = float(std::min(int(turn), loweredTurns));
        QCOMPARE_EQ(g.turns[turn - 1].windowHeight, windowHeight - fall);
    }
    QCOMPARE_EQ(g.layout.frameHeight, frameHeight);
}

void TestFitting::growingRecentresPastScreenEdge_data()
{
    QTest::addColumn<float>("screenWidth");
    QTest::addColumn<float>("windowLeft");
    QTest::addColumn<float>("windowWidth");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<QList<int>>("someTurns");
    // The first turn of an unbroken run of re-centrings, which spares listing each of them in
    // someTurns.
    QTest::addColumn<int>("everyTurnFrom"); // 0: no run of turns to the end

    // 800 pixels of screen; the window, centred at 2730, outgrows it by 1898 twips at 650. The
    // room left at the right halves with every re-centring, until it is gone.
    QTest::newRow("narrow screen, design window grows past the edge")
        << 12000.0f << 2730.0f << 6540.0f << qint16(650)
        << QList<int> { 2731, 4096, 4779, 5120, 5291, 5376, 5419, 5440, 5451, 5456 } << 5459;
    // Even at its final width of 13898 the window ends at 11130 + 13898 = 25028, short of 28800.
    QTest::newRow("wide screen, window stays inside")
        << 28800.0f << 11130.0f << 6540.0f << qint16(650) << QList<int> {} << 0;
    // The first turn centres the window and leaves 2729.5 twips at the right, more than the other
    // 607 turns can use up.
    QTest::newRow("window past the edge from the start")
        << 12000.0f << 6000.0f << 6540.0f << qint16(200) << QList<int> { 1 } << 0;
    // Above 2^23 a float holds no half twips: 0.5 + 8388610 rounds to 8388610, not past the edge.
    QTest::newRow("half-twip Left rounded to float above 2^23")
        << 8388610.0f << 0.5f << 8388609.0f << qint16(160) << QList<int> {} << 2;
}

void TestFitting::growingRecentresPastScreenEdge()
{
    QFETCH(float, screenWidth);
    QFETCH(float, windowLeft);
    QFETCH(float, windowWidth);
    QFETCH(qint16, count);
    QFETCH(QList<int>, someTurns);
    QFETCH(int, everyTurnFrom);
    fake::Geometry g;
    g.layout.screenWidth = screenWidth;
    g.layout.windowLeft = windowLeft;
    g.layout.windowWidth = windowWidth;

    valueset::fitDisplay(g, count);

    std::vector<int> expected(someTurns.begin(), someTurns.end());
    // The run goes to the last recorded turn; a start of 0 adds nothing. In the narrow row the
    // edge at turn 5459 is 11999 wide plus a Left of 2, so 12001 is past 12000.
    for (int turn = everyTurnFrom; turn > 0 && turn <= int(g.turns.size()); ++turn)
        expected.push_back(turn);
    QCOMPARE(g.centreTurns, expected);
}

// Both windows start past the right edge, where growTurn would re-centre at once; shrinkTurn has
// no such test and must leave Left as it is.
void TestFitting::shrinkingNeverRecentres_data()
{
    QTest::addColumn<float>("windowLeft");
    QTest::addColumn<float>("windowWidth");

    // It ends 4312 twips wide, so the right edge at 12312 is still past the screen after the last
    // turn.
    QTest::newRow("window hanging past the right edge") << 8000.0f << 6540.0f;
    QTest::newRow("window wider than the screen") << -500.0f << 13000.0f;
}

void TestFitting::shrinkingNeverRecentres()
{
    QFETCH(float, windowLeft);
    QFETCH(float, windowWidth);
    fake::Geometry g;
    g.layout.screenWidth = 12000;
    g.layout.windowLeft = windowLeft;
    g.layout.windowWidth = windowWidth;

    valueset::fitDisplay(g, 10);

    // 2415 - 187 = 2228, which shows that the fitting did run.
    QCOMPARE(g.turns.size(), 2228u);
    QCOMPARE(g.centreTurns.size(), 0u);
    QCOMPARE_EQ(g.layout.windowLeft, windowLeft);
}

void TestFitting::everyFrameShowsWholePicture_data()
{
    QTest::addColumn<int>("framePixels"); // title bar and borders, top to bottom
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<float>("clientHeight");
    // Whole pixels between the client area's bottom and the bottom of the surface, of fraConf.
    QTest::addColumn<int>("belowSurface");
    QTest::addColumn<int>("belowFrame");

    // No frame (offscreen), the thin frame, and the frames of the desktops people use.
    for (const int frame : { 0, 21, 29, 34, 37, 97 }) {
        const QByteArray name = QByteArray::number(frame) + " px frame, ";
        // The client height rises in all 7358 turns, from 2595 to 9953 twips, or 664 pixels; less
        // 8 above the surface and 652 of surface, 4 remain.
        QTest::newRow(name + "650 from design")
            << frame << QList<int> {} << qint16(650) << 9953.0f << 4 << 495;
        // Shrinking stops at 3034 twips with the reference frame, so at a client height of 3034 -
        // 315 = 2719, whatever the real frame is.
        QTest::newRow(name + "10 after 650")
            << frame << QList<int> { 650 } << qint16(10) << 2719.0f << 161 << 12;
        // Growing back does not raise the window: the surface reaches at most 2407 + 550 = 2957
        // before a turn, below 3034.
        QTest::newRow(name + "159 after 650 and 10")
            << frame << QList<int> { 650, 10 } << qint16(159) << 2719.0f << 12 << 12;
    }
}

// The client area, not the outer window, carries the design's margins, so a thick title bar
// costs the picture nothing.
void TestFitting::everyFrameShowsWholePicture()
{
    QFETCH(int, framePixels);
    QFETCH(QList<int>, before);
    QFETCH(qint16, count);
    QFETCH(float, clientHeight);
    QFETCH(int, belowSurface);
    QFETCH(int, belowFrame);
    // The constructor adds to the thin frame, hence the 315 taken off: 21 pixels give 0, and no
    // frame gives -315, which leaves a decoration of 0. The client area starts at 2595 twips in
    // each case.
    fake::Geometry g(0, float(framePixels * 15 - 315));
    fitInTurn(g, before);

    valueset::fitDisplay(g, count);

    QCOMPARE_EQ(g.clientHeight(), clientHeight);
    const auto pixels = [](float twips) { return int(std::lround(twips / 15.0f)); };
    // The outer height is rounded to pixels first and the frame, a whole number of pixels, taken
    // off after.
    const int client = pixels(g.layout.windowHeight) - framePixels;
    // 120 twips, 8 pixels, is the top of the surface in the design layout.
    QCOMPARE(client - pixels(120) - pixels(g.layout.surfaceHeight), belowSurface);
    QCOMPARE(client - pixels(g.layout.frameHeight), belowFrame);
}

// Makes no application object; the fake geometry needs neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestFitting)
#include "tst_fitting.moc"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>
