// Timing the two ways of painting the surface's indexed image, on the same target.
#include "bench/paintbench.h"

#include "toolkit/surface.h"

#include <QPainter>
#include <chrono>

namespace bench {

namespace {

// Times a callable on the steady clock, for measurePaint to compare the surface's own render with
// Qt's drawing of the same image. Both paint the same content into one target of the same size, so
// the samples differ by the way of painting.
template <class Paint> double milliseconds(Paint paint)
{
    const auto start = std::chrono::steady_clock::now();
    paint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

std::vector<Figure> measurePaint(int side, int paints)
{
    toolkit::Surface surface(Qt::black);
    surface.resize(side, side);
    surface.clear();
    // One dot a column along the rising diagonal: with side 4 they are (0,3), (1,2), (2,1) and
    // (3,0).
    for (int x = 0; x < side; ++x)
        surface.setPixel(x, side - 1 - x, qRgb(255, 255, 0));
    QImage target(side, side, QImage::Format_RGB32);
    Samples strips, qt;
    // Taking turns spreads a passing disturbance over both ways.
    for (int paint = 0; paint < paints; ++paint) {
        strips.add(milliseconds([&] { surface.render(&target); }));
        qt.add(milliseconds([&] {
            QPainter painter(&target);
            painter.drawImage(QPoint(), surface.image());
        }));
    }
    return { figureOf("surface.paint_ms", programVariant, strips, false),
        figureOf("surface.paint_ms", "floor", qt, false) };
}

} // namespace bench
