// Tests of the plot on a real surface: whole sets, single points, blanking, clipping.
#include "plot/canvas.h"
#include "plot/tests/fakes.h"
#include "toolkit/surface.h"

#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

const QRgb black = qRgb(0, 0, 0);
const QColor grey(128, 128, 128);

// 1 to N in a fixed shuffled order, and 0 in slot N, as a build leaves them.
std::vector<std::int16_t> built(int N)
{
    std::vector<std::int16_t> values(static_cast<std::size_t>(N));
    std::iota(values.begin(), values.end(), std::int16_t(1));
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    values.push_back(0);
    return values;
}

std::vector<std::int16_t> ascending(int N)
{
    std::vector<std::int16_t> values(static_cast<std::size_t>(N) + 1);
    std::iota(values.begin(), values.end(), std::int16_t(0));
    return values;
}

// Every pixel that is not the background, as "x,y=colour" texts in reading order.
QStringList pixelsOtherThan(const QImage& image, QColor background)
{
    QStringList found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != background.rgb())
                found << QStringLiteral("%1,%2=%3")
                             .arg(x)
                             .arg(y)
                             .arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    return found;
}

// What the surface should show for values: a yellow point at (index, value) per slot.
QStringList pointsOf(const std::vector<std::int16_t>& values)
{
    std::vector<std::pair<int, int>> points; // (y, x), to sort in reading order
    for (std::size_t i = 0; i < values.size(); ++i)
        points.emplace_back(values[i], static_cast<int>(i));
    std::sort(points.begin(), points.end());
    QStringList texts;
    for (const auto& [y, x] : points)
        texts << QStringLiteral("%1,%2=ffff00").arg(x).arg(y);
    return texts;
}

// A surface of the given size with a canvas over it; the pauses never run here.
struct Stage
{
    Stage(int size, QColor background)
        : surface(background)
        , canvas(surface, ticks, pump)
    {
        surface.resize(size, size);
    }

    toolkit::Surface surface;
    fake::Ticks ticks { 0, 1 };
    fake::Pump pump;
    plot::Canvas canvas;
};

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void paintValuesDrawsOnePointPerSlot_data();
    void paintValuesDrawsOnePointPerSlot();
    void clearPointPaintsBlack_data();
    void clearPointPaintsBlack();
    void pointOutsideDrawsNothing_data();
    void pointOutsideDrawsNothing();
};

void TestCanvas::paintValuesDrawsOnePointPerSlot_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<std::vector<std::int16_t>>("values");

    QTest::newRow("build of 10") << 12 << built(10);
    QTest::newRow("ascending 0 to 10, the diagonal") << 12 << ascending(10);
    QTest::newRow("build of 159") << 161 << built(159);
    QTest::newRow("ascending 0 to 159, the diagonal") << 161 << ascending(159);
    QTest::newRow("no slots") << 12 << std::vector<std::int16_t> {};
}

void TestCanvas::paintValuesDrawsOnePointPerSlot()
{
    QFETCH(int, size);
    QFETCH(std::vector<std::int16_t>, values);
    Stage stage(size, Qt::black);
    // Whatever was there before goes: an old point and a stray pixel in the last corner.
    stage.canvas.doSetPoint(3, 5);
    stage.surface.setPixel(size - 1, size - 1, qRgb(255, 0, 0));

    stage.canvas.doPaintValues(values);

    QCOMPARE(pixelsOtherThan(stage.surface.image(), Qt::black), pointsOf(values));
    QCOMPARE(stage.pump.pumps, 0);
    QCOMPARE(stage.ticks.readings.size(), 0u);
}

void TestCanvas::clearPointPaintsBlack_data()
{
    QTest::addColumn<QColor>("background");

    QTest::newRow("black background") << QColor(Qt::black);
    QTest::newRow("grey background") << grey;
}

// A blanked point is fixed black, not the background: on a grey surface it stays visible.
void TestCanvas::clearPointPaintsBlack()
{
    QFETCH(QColor, background);
    Stage stage(12, background);
    stage.surface.clear();
    stage.canvas.doSetPoint(4, 7);

    stage.canvas.doClearPoint(4, 7);
    stage.canvas.doClearPoint(9, 2);

    const QImage& image = stage.surface.image();
    QCOMPARE(image.pixel(7, 4), black);
    QCOMPARE(image.pixel(2, 9), black);
    const QStringList expected = background == Qt::black
        ? QStringList {}
        : QStringList { QStringLiteral("7,4=000000"), QStringLiteral("2,9=000000") };
    QCOMPARE(pixelsOtherThan(image, background), expected);
}

void TestCanvas::pointOutsideDrawsNothing_data()
{
    QTest::addColumn<qint16>("Wert");
    QTest::addColumn<qint16>("Pos");

    QTest::newRow("value -1") << qint16(-1) << qint16(0);
    QTest::newRow("index -1") << qint16(0) << qint16(-1);
    QTest::newRow("value one below the bottom") << qint16(12) << qint16(0);
    QTest::newRow("index one past the right") << qint16(0) << qint16(12);
    QTest::newRow("value 650 on a small surface") << qint16(650) << qint16(650);
    QTest::newRow("16-bit extremes") << qint16(32767) << qint16(-32768);
}

void TestCanvas::pointOutsideDrawsNothing()
{
    QFETCH(qint16, Wert);
    QFETCH(qint16, Pos);
    Stage stage(12, grey);
    stage.surface.clear();

    stage.canvas.doSetPoint(Wert, Pos);
    stage.canvas.doClearPoint(Wert, Pos);

    QCOMPARE(pixelsOtherThan(stage.surface.image(), grey), QStringList {});
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
