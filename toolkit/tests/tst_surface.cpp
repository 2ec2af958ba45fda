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
    void pixelsDrawnHiddenSurviveShow();
    void innerWidthFollowsTwips_data();
    void innerWidthFollowsTwips();
};

void TestSurface::setPixelWritesOnlyInside_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");

    QTest::newRow("top left corner") << 0 << 0 << true;
    QTest::newRow("bottom right corner") << 11 << 11 << true;
    QTest::newRow("x and y apart") << 3 << 9 << true;
    QTest::newRow("x negative") << -1 << 0 << false;
    QTest::newRow("y negative") << 0 << -1 << false;
    QTest::newRow("x equals width") << 12 << 0 << false;
    QTest::newRow("y equals height") << 0 << 12 << false;
    QTest::newRow("far beyond") << 32767 << 32767 << false;
    QTest::newRow("far before") << -32768 << -32768 << false;
}

void TestSurface::setPixelWritesOnlyInside()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    Host host(QSize(12, 12));
    host.surface->clear();

    host.surface->setPixel(x, y, yellow);

    const QImage& image = host.surface->image();
    QCOMPARE(image.size(), QSize(12, 12));
    const QStringList expected
        = inside ? QStringList { QStringLiteral("%1,%2").arg(x).arg(y) } : QStringList {};
    QCOMPARE(paintedPixels(image, grey), expected);
    if (inside)
        QCOMPARE(image.pixel(x, y), yellow);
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
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("kept");

    const QStringList both { "2,3", "11,11" };
    QTest::newRow("grown, hidden") << QSize(20, 20) << false << both;
    QTest::newRow("grown, shown") << QSize(20, 20) << true << both;
    QTest::newRow("shrunk past one pixel, hidden")
        << QSize(11, 11) << false << QStringList { "2,3" };
    QTest::newRow("shrunk past one pixel, shown") << QSize(11, 11) << true << QStringList { "2,3" };
    QTest::newRow("wider and shorter") << QSize(30, 8) << true << QStringList { "2,3" };
}

void TestSurface::resizeKeepsWhatFits()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    QFETCH(QStringList, kept);
    Host host(QSize(12, 12));
    if (shown)
        QVERIFY(host.show());
    host.surface->clear();
    host.surface->setPixel(2, 3, red);
    host.surface->setPixel(11, 11, red);

    host.surface->resize(size);

    QCOMPARE(host.surface->image().size(), size);
    QCOMPARE(paintedPixels(host.surface->image(), grey), kept);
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
        QVERIFY2(std::abs(now - last) <= 1, qPrintable(QString::number(surface.width())));
        QCOMPARE(now, toolkit::toPixels(surface.width()));
        QCOMPARE(surface->image().width(), now);
        last = now;
    }
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
