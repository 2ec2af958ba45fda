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

} // namespace

class TestFrameProbe : public QObject
{
    Q_OBJECT

private slots:
    void landingIsJudgedApart_data();
    void landingIsJudgedApart();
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

QTEST_MAIN(TestFrameProbe)
#include "tst_frameprobe.moc"
