// Tests of the drawing surface: single pixels, clipping, clearing, resizing, width in twips.
#include "toolkit/control.h"
#include "toolkit/surface.h"

#include <QTest>
#include <cstdlib>

namespace {

const QColor grey(128, 128, 128);
const QRgb red = qRgb(255, 0, 0);
const QRgb yellow = qRgb(255, 255, 0);

// A surface in a window that is shown only when a test asks for it.
struct Host
{
    explicit Host(QSize size, QColor background = grey)
        : surface(new toolkit::Surface(background, &window))
    {
        surface->setGeometry(QRect(QPoint(0, 0), size));
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    toolkit::Surface* surface;
};

// The first pixel where image differs from expected, as "x,y: got, wanted", or "" where none does.
QString firstDifference(const QImage& image, const QImage& expected)
{
    if (image.size() != expected.size())
        return QStringLiteral("size %1x%2").arg(image.width()).arg(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("%1,%2: %3, wanted %4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return {};
}

// The pixels of image that differ from background, as "x,y" texts.
QStringList paintedPixels(const QImage& image, QColor background)
{
    QStringList painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background.rgb())
                painted << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    return painted;
}

} // namespace

class TestSurface : public QObject
{
    Q_OBJECT

private slots:
    void setPixelWritesOnlyInside_data();
    void setPixelWritesOnlyInside();
    void clearFillsBackground();
    void resizeKeepsWhatFits_data();
    void resizeKeepsWhatFits();
    void fittingAllocatesSeldom_data();
    void fittingAllocatesSeldom();
    void pixelsDrawnHiddenSurviveShow();
    void everyColourIsKept_data();
    void everyColourIsKept();
    void imageTakesTheSmallestFormat_data();
    void imageTakesTheSmallestFormat();
    void innerWidthFollowsTwips_data();
    void innerWidthFollowsTwips();
};

void TestSurface::setPixelWritesOnlyInside_data()
{
    QTest::addColumn<QSize>("before");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");

    const QSize same(12, 12);
    const QSize larger(40, 40);
    QTest::newRow("top left corner") << same << 0 << 0 << true;
    QTest::newRow("bottom right corner") << same << 11 << 11 << true;
    QTest::newRow("x and y apart") << same << 3 << 9 << true;
    QTest::newRow("x negative") << same << -1 << 0 << false;
    QTest::newRow("y negative") << same << 0 << -1 << false;
    QTest::newRow("x equals width") << same << 12 << 0 << false;
    QTest::newRow("y equals height") << same << 0 << 12 << false;
    QTest::newRow("far beyond") << same << 32767 << 32767 << false;
    QTest::newRow("far before") << same << -32768 << -32768 << false;
    // The image keeps the larger size it had; the inner area alone decides what is drawn.
    QTest::newRow("bottom right corner, shrunk from 40") << larger << 11 << 11 << true;
    QTest::newRow("x equals width, shrunk from 40") << larger << 12 << 0 << false;
    QTest::newRow("y equals height, shrunk from 40") << larger << 0 << 12 << false;
    QTest::newRow("inside the old size only, shrunk from 40") << larger << 39 << 39 << false;
}

// After the check at the inner size the surface grows back to where it started: a pixel
// clipped at the inner area must not turn up in the larger image either.
void TestSurface::setPixelWritesOnlyInside()
{
    QFETCH(QSize, before);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    Host host(before);
    host.surface->clear();
    host.surface->resize(12, 12);

    host.surface->setPixel(x, y, yellow);

    const QImage& image = host.surface->image();
    QCOMPARE(image.size(), QSize(12, 12));
    const QStringList expected
        = inside ? QStringList { QStringLiteral("%1,%2").arg(x).arg(y) } : QStringList {};
    QCOMPARE(paintedPixels(image, grey), expected);
    if (inside)
        QCOMPARE(image.pixel(x, y), yellow);
    host.surface->resize(before);
    QCOMPARE(paintedPixels(host.surface->image(), grey), expected);
}

void TestSurface::clearFillsBackground()
{
    Host host(QSize(12, 12));
    host.surface->setPixel(0, 0, red);
    host.surface->setPixel(11, 11, yellow);
    host.surface->setPixel(5, 6, qRgb(0, 0, 0));

    host.surface->clear();

    QCOMPARE(host.surface->image().size(), QSize(12, 12));
    QCOMPARE(paintedPixels(host.surface->image(), grey), QStringList {});
}

void TestSurface::resizeKeepsWhatFits_data()
{
    QTest::addColumn<QSize>("via");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("kept");

    const QStringList both { "2,3", "11,11" };
    const QStringList near { "2,3" };
    QTest::newRow("grown, hidden") << QSize(20, 20) << QSize(20, 20) << false << both;
    QTest::newRow("grown, shown") << QSize(20, 20) << QSize(20, 20) << true << both;
    QTest::newRow("shrunk past one pixel, hidden")
        << QSize(11, 11) << QSize(11, 11) << false << near;
    QTest::newRow("shrunk past one pixel, shown") << QSize(11, 11) << QSize(11, 11) << true << near;
    QTest::newRow("wider and shorter") << QSize(30, 8) << QSize(30, 8) << true << near;
    // What a shrink cut off is gone: growing again shows the background there.
    QTest::newRow("shrunk past one pixel and grown back, hidden")
        << QSize(11, 11) << QSize(12, 12) << false << near;
    QTest::newRow("shrunk past one pixel and grown back, shown")
        << QSize(11, 11) << QSize(12, 12) << true << near;
    QTest::newRow("shrunk to 5 and grown to 20") << QSize(5, 5) << QSize(20, 20) << true << near;
    QTest::newRow("shorter, then taller and narrower")
        << QSize(12, 8) << QSize(11, 20) << true << near;
    QTest::newRow("narrower, then wider") << QSize(11, 12) << QSize(40, 12) << true << near;
}

// A size passed on the way counts for a shown surface at once; a hidden one learns it when it
// is next drawn on or read, so the test reads it there.
void TestSurface::resizeKeepsWhatFits()
{
    QFETCH(QSize, via);
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    QFETCH(QStringList, kept);
    Host host(QSize(12, 12));
    if (shown)
        QVERIFY(host.show());
    host.surface->clear();
    host.surface->setPixel(2, 3, red);
    host.surface->setPixel(11, 11, red);

    host.surface->resize(via);
    QCOMPARE(host.surface->image().size(), via);
    host.surface->resize(size);

    QCOMPARE(host.surface->image().size(), size);
    QCOMPARE(paintedPixels(host.surface->image(), grey), kept);
}

// The display fitting resizes the surface a pixel at a time; its image grows with room to spare,
// so that a fitting from 159 to 650 values (surfaces of 161 to 652 pixels) makes a new image
// only every 64 pixels or so, and a shrink makes none.
void TestSurface::fittingAllocatesSeldom_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("most");

    QTest::newRow("grows 161 to 652, both sides a pixel a step")
        << QSize(161, 161) << QSize(652, 652) << 8;
    QTest::newRow("grows 161 to 652 wide, as tall as before")
        << QSize(161, 652) << QSize(652, 652) << 8;
    QTest::newRow("shrinks 652 to 12") << QSize(652, 652) << QSize(12, 12) << 0;
}

void TestSurface::fittingAllocatesSeldom()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(int, most);
    Host host(from);
    QVERIFY(host.show());
    host.surface->clear();
    const uchar* pixels = host.surface->image().constBits();
    int allocations = 0;
    for (QSize size = from; size != to;) {
        size = QSize(size.width() + (to.width() > size.width()) - (to.width() < size.width()),
            size.height() + (to.height() > size.height()) - (to.height() < size.height()));
        host.surface->resize(size);
        host.surface->setPixel(size.width() - 1, size.height() - 1, red);
        const uchar* now = host.surface->image().constBits();
        allocations += now != pixels;
        pixels = now;
    }
    QVERIFY2(allocations <= most, qPrintable(QString::number(allocations)));
}

// A hidden widget hears of its size only when it is shown; what was drawn before must stay.
void TestSurface::pixelsDrawnHiddenSurviveShow()
{
    Host host(QSize(12, 12));
    host.surface->clear();
    host.surface->setPixel(4, 5, yellow);

    QVERIFY(host.show());

    QCOMPARE(host.surface->image().size(), QSize(12, 12));
    QCOMPARE(paintedPixels(host.surface->image(), grey), QStringList { "4,5" });
}

void TestSurface::everyColourIsKept_data()
{
    QTest::addColumn<int>("colours");

    QTest::newRow("one beside the background, a bit a pixel") << 1;
    QTest::newRow("two beside the background: from a bit a pixel to a byte") << 2;
    QTest::newRow("the three of the plot") << 3;
    QTest::newRow("255 beside the background") << 255;
    QTest::newRow("300, more than a byte can index") << 300;
}

// The image stores a bit a pixel for two colours and a byte while they fit in a table; a colour
// past either must still come out exactly, and so must every colour drawn before it, after a
// grow too.
void TestSurface::everyColourIsKept()
{
    QFETCH(int, colours);
    Host host(QSize(20, 20));
    host.surface->clear();
    const auto colourOf = [](int i) { return qRgb(i % 256, i / 256, 7); };
    for (int i = 0; i < colours; ++i)
        host.surface->setPixel(i % 20, i / 20, colourOf(i));
    host.surface->resize(100, 100);

    const QImage& image = host.surface->image();
    const QImage shown = host.surface->grab().toImage();
    for (int i = 0; i < colours; ++i) {
        QCOMPARE(image.pixel(i % 20, i / 20), colourOf(i));
        QCOMPARE(shown.pixel(i % 20, i / 20), colourOf(i));
    }
    QCOMPARE(image.pixel(99, 99), grey.rgb());
    QCOMPARE(shown.pixel(99, 99), grey.rgb());
}

void TestSurface::imageTakesTheSmallestFormat_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("the background alone: a bit a pixel") << 0 << QImage::Format_MonoLSB;
    QTest::newRow("one beside the background: a bit a pixel") << 1 << QImage::Format_MonoLSB;
    QTest::newRow("a third colour: a byte a pixel, the bits carried over")
        << 2 << QImage::Format_Indexed8;
    QTest::newRow("256 colours: a byte a pixel, the last index") << 255 << QImage::Format_Indexed8;
    QTest::newRow("a 257th colour: 32-bit, the indices carried over")
        << 256 << QImage::Format_RGB32;
}

// The image's format is the smallest that holds its colours, and a change of format keeps
// every pixel: the first colour stands on both sides of byte edges, in a width that is not a
// whole number of bytes, and one pixel goes back to the background after the last colour.
// Read from the image, from the screen, and again after a grow.
void TestSurface::imageTakesTheSmallestFormat()
{
    QFETCH(int, colours);
    QFETCH(QImage::Format, format);
    const QSize size(23, 14);
    Host host(size);
    QVERIFY(host.show());
    QImage expected(QSize(40, 20), QImage::Format_RGB32);
    expected.fill(grey);
    const auto draw = [&](QPoint at, QRgb colour) {
        host.surface->setPixel(at.x(), at.y(), colour);
        expected.setPixel(at, colour);
    };
    host.surface->clear();
    if (colours > 0) {
        for (const QPoint at : { QPoint(0, 0), QPoint(7, 0), QPoint(8, 0), QPoint(22, 0),
                 QPoint(15, 13), QPoint(22, 13) })
            draw(at, yellow);
    }
    // Colours 2 and on, one pixel each from the second row on.
    for (int i = 2; i <= colours; ++i)
        draw(QPoint((size.width() + i) % size.width(), (size.width() + i) / size.width()),
            qRgb(i % 256, i / 256, 9));
    if (colours > 0)
        draw(QPoint(7, 0), grey.rgb());

    const QImage before = expected.copy(QRect(QPoint(), size));
    QCOMPARE(host.surface->image().format(), format);
    const QString stored = firstDifference(host.surface->image(), before);
    QVERIFY2(stored.isEmpty(), qPrintable(stored));
    const QString shown = firstDifference(host.surface->grab().toImage(), before);
    QVERIFY2(shown.isEmpty(), qPrintable("on the screen " + shown));
    host.surface->resize(expected.size());
    QCOMPARE(host.surface->image().format(), format);
    const QString grown = firstDifference(host.surface->image(), expected);
    QVERIFY2(grown.isEmpty(), qPrintable("after a grow " + grown));
}

void TestSurface::innerWidthFollowsTwips_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("step");

    QTest::newRow("design width growing") << 2415.0f << 1.0f;
    QTest::newRow("design width shrinking") << 2415.0f << -1.0f;
    QTest::newRow("half twips growing") << 187.5f << 1.0f;
}

// The display fitting steps one twip at a time and watches the inner width: it must never skip
// a pixel, and must always be the nearest pixel to the width in twips.
void TestSurface::innerWidthFollowsTwips()
{
    QFETCH(float, from);
    QFETCH(float, step);
    QWidget window;
    toolkit::Control<toolkit::Surface> surface;
    surface.create(&window, toolkit::TwipRect { 50, 120, from, 2415 }, grey);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int last = surface->innerWidth();
    for (int i = 0; i < 60; ++i) {
        surface.setWidth(surface.width() + step);
        const int now = surface->innerWidth();
        QVERIFY2(std::abs(now - last) <= 1, qPrintable(QString::number(double(surface.width()))));
        QCOMPARE(now, toolkit::toPixels(surface.width()));
        QCOMPARE(surface->image().width(), now);
        last = now;
    }
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
