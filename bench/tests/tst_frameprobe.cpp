// Tests of how the frame probe judges its copies: each copy stands for the time until the next,
// and the copies after a fitting's end count for its landing alone.
#include "bench/frameprobe.h"

#include <QTest>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t face = 0xD4D0C8;
constexpr int row = 5, column = 2;

// A window of 20 x 10 pixels that is all plot.
const bench::FrameLayout layout { QSize(20, 10), QRect(0, 0, 20, 10), QRect() };

// A copy at ms after start, right or with a band of wrong pixels that wide along the row.
bench::FrameCapture copyAt(Clock::time_point start, int ms, int band)
{
    bench::FrameLook look { QPoint(100, 100), std::vector<std::uint32_t>(20, 0x000000),
        std::vector<std::uint32_t>(10, 0x000000) };
    for (int i = 0; i < band; ++i)
        look.row[static_cast<std::size_t>(i)] = face;
    return { start + std::chrono::milliseconds(ms), layout.size, look, {} };
}

// Pixels of a row or a column: the first `black` black, then face colour up to `face`, then
// `beyond` up to `length`.
std::vector<std::uint32_t> strip(int black, int faceTo, int length, std::uint32_t beyond)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(length), beyond);
    for (int i = 0; i < faceTo; ++i)
        pixels[static_cast<std::size_t>(i)] = i < black ? 0x000000 : face;
    return pixels;
}

// Two sizes of a window whose plot leaves a face-coloured margin at the right and the bottom.
const bench::FrameLayout large { QSize(20, 10), QRect(0, 0, 16, 8), QRect() };
const bench::FrameLayout small { QSize(16, 8), QRect(0, 0, 12, 6), QRect() };

// The look of a layout's picture on the screen, with `beyond` past its size.
bench::FrameLook lookOf(const bench::FrameLayout& shown, std::uint32_t beyond)
{
    return { QPoint(100, 100), strip(shown.plot.width(), shown.size.width(), 24, beyond),
        strip(shown.plot.height(), shown.size.height(), 12, beyond) };
}

} // namespace

class TestFrameProbe : public QObject
{
    Q_OBJECT

private slots:
    void landingIsJudgedApart_data();
    void landingIsJudgedApart();
    void compositorShowsAnEarlierSize_data();
    void compositorShowsAnEarlierSize();
};

void TestFrameProbe::landingIsJudgedApart_data()
{
    QTest::addColumn<std::vector<int>>("bands"); // of copies a millisecond apart
    QTest::addColumn<int>("endMs");
    QTest::addColumn<double>("duringPct");
    QTest::addColumn<int>("duringBand");
    QTest::addColumn<double>("landingPct");
    QTest::addColumn<int>("landingBand");

    QTest::newRow("right throughout")
        << std::vector<int> { 0, 0, 0, 0, 0 } << 2 << 0.0 << 0 << 0.0 << 0;
    QTest::newRow("wrong while the sizes go out, right once landed")
        << std::vector<int> { 3, 0, 0, 0, 0 } << 2 << 50.0 << 3 << 0.0 << 0;
    QTest::newRow("right while the sizes go out, wrong as it lands")
        << std::vector<int> { 0, 0, 4, 0, 0 } << 2 << 0.0 << 0 << 50.0 << 4;
}

void TestFrameProbe::landingIsJudgedApart()
{
    QFETCH(std::vector<int>, bands);
    QFETCH(int, endMs);
    QFETCH(double, duringPct);
    QFETCH(int, duringBand);
    QFETCH(double, landingPct);
    QFETCH(int, landingBand);
    const Clock::time_point start = Clock::now();
    std::vector<bench::FrameCapture> captures;
    for (std::size_t i = 0; i < bands.size(); ++i)
        captures.push_back(copyAt(start, static_cast<int>(i), bands[i]));
    const bench::FittingFrames frames = bench::judgeFitting("test", captures,
        start + std::chrono::milliseconds(endMs), { layout }, {}, face, row, column, false);
    QCOMPARE(frames.during.wrongPct, duringPct);
    QCOMPARE(frames.during.widestBand, duringBand);
    QCOMPARE(frames.landing.wrongPct, landingPct);
    QCOMPARE(frames.landing.widestBand, landingBand);
}

// Under a compositor the picture of the size before is a whole picture, late; the server's fill
// around a picture of a smaller size is not.
void TestFrameProbe::compositorShowsAnEarlierSize_data()
{
    QTest::addColumn<bool>("growing");
    QTest::addColumn<std::uint32_t>("beyond"); // what the screen shows past the earlier picture
    QTest::addColumn<int>("wrongCopies"); // of the three judged

    const std::uint32_t desktop = 0x123456;
    QTest::newRow("shrinking, the larger picture beside the desktop") << false << desktop << 0;
    QTest::newRow("shrinking, the larger picture in a frame of the face colour (Mutter 48)")
        << false << face << 0;
    QTest::newRow("growing, the smaller picture with the server's fill around it")
        << true << face << 1;
}

void TestFrameProbe::compositorShowsAnEarlierSize()
{
    QFETCH(bool, growing);
    QFETCH(std::uint32_t, beyond);
    QFETCH(int, wrongCopies);
    const bench::FrameLayout& before = growing ? small : large;
    const bench::FrameLayout& after = growing ? large : small;
    const Clock::time_point start = Clock::now();
    const auto at = [start](int ms) { return start + std::chrono::milliseconds(ms); };
    // The window at its first size, then at the second with the first's picture still on the
    // screen, then with its own.
    const std::vector<bench::FrameCapture> captures {
        { at(0), before.size, lookOf(before, beyond), {} },
        { at(1), after.size, lookOf(before, beyond), {} },
        { at(2), after.size, lookOf(after, beyond), {} },
        { at(3), after.size, lookOf(after, beyond), {} },
    };
    const bench::FrameFigures figures
        = bench::judgeFrames(captures, { before, after }, {}, face, 3, 3, true);
    QCOMPARE(figures.wrongPct, 100.0 * wrongCopies / 3);
}

QTEST_MAIN(TestFrameProbe)
#include "tst_frameprobe.moc"
