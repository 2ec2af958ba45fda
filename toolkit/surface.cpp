// Pixels kept in a QImage; at most one paint a step of the display, copying only the rectangle that
// needs it.
#include "toolkit/surface.h"

#include "toolkit/accessibleroles.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace toolkit {

namespace {
// A region of more rectangles than this costs more to merge than its bounding box to paint.
constexpr int mostRects = 32;
// Growth room beyond the size that outgrew the image, so the fitting reallocates it only every few
// dozen steps.
constexpr int headroom = 64;

// The image's formats while its colours fit in a table: a bit a pixel for two, a byte for 256.
bool isMono(const QImage& image) { return image.format() == QImage::Format_MonoLSB; }
bool isIndexed(const QImage& image)
{
    return isMono(image) || image.format() == QImage::Format_Indexed8;
}

int indexAt(const uchar* line, int x, bool mono)
{
    return mono ? (line[x >> 3] >> (x & 7)) & 1 : line[x];
}

void setIndexAt(uchar* line, int x, int index, bool mono)
{
    if (!mono) {
        line[x] = static_cast<uchar>(index);
        return;
    }
    const auto bit = static_cast<uchar>(1u << (x & 7));
    line[x >> 3] = static_cast<uchar>(index ? line[x >> 3] | bit : line[x >> 3] & ~bit);
}

// Bits first..last of a line of a bit a pixel set to index 0, whole bytes at a time between.
void clearBits(uchar* line, int first, int last)
{
    int x = first;
    for (; x <= last && (x & 7) != 0; ++x)
        setIndexAt(line, x, 0, true);
    const int bytes = (last + 1 - x) >> 3;
    std::fill_n(line + (x >> 3), bytes, uchar(0));
    for (x += bytes * 8; x <= last; ++x)
        setIndexAt(line, x, 0, true);
}
} // namespace

Surface::Surface(QColor background, QWidget* parent)
    : QWidget(parent)
    , m_background(background)
    , m_colours { background.rgb() }
    , m_clock(std::make_unique<SystemPaceClock>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    installAccessibleRoles();
}

void Surface::clear()
{
    fitImage();
    fillBackground(QRect(QPoint(), m_area));
    invalidate(rect());
}

void Surface::setPixel(int x, int y, QRgb colour)
{
    fitImage();
    if (x < 0 || y < 0 || x >= m_area.width() || y >= m_area.height())
        return;
    if (isIndexed(m_image)) {
        if (const int index = colourIndex(colour); index >= 0) {
            uchar* line = m_image.scanLine(y);
            const bool mono = isMono(m_image);
            if (indexAt(line, x, mono) == index)
                return;
            setIndexAt(line, x, index, mono);
            invalidate(pixelArea(x, y));
            return;
        }
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
    }
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    if (line[x] == colour)
        return;
    line[x] = colour;
    invalidate(pixelArea(x, y));
}

// At a fractional ratio Qt may round area and pixel apart (Qt 6.8 left points lit): neighbours too.
QRect Surface::pixelArea(int x, int y) const
{
    const qreal ratio = devicePixelRatio();
    if (ratio == std::floor(ratio))
        return QRect(x, y, 1, 1);
    return QRect(x - 1, y - 1, 3, 3);
}

// A third colour takes the image from a bit a pixel to a byte; -1 once the table is full.
int Surface::colourIndex(QRgb colour)
{
    const QRgb opaque = colour | 0xFF000000u;
    const auto found = std::find(m_colours.begin(), m_colours.end(), opaque);
    if (found != m_colours.end())
        return static_cast<int>(found - m_colours.begin());
    if (m_colours.size() >= 256)
        return -1;
    if (isMono(m_image) && m_colours.size() >= 2)
        m_image = m_image.convertToFormat(QImage::Format_Indexed8);
    m_colours.push_back(opaque);
    const int index = static_cast<int>(m_colours.size()) - 1;
    if (!isMono(m_image))
        m_image.setColorCount(index + 1);
    m_image.setColor(index, opaque);
    return index;
}

// The table of a bit a pixel has its two entries before the second colour is drawn.
QList<QRgb> Surface::colourTable() const
{
    QList<QRgb> table(m_colours.begin(), m_colours.end());
    if (isMono(m_image) && table.size() < 2)
        table.append(table.front());
    return table;
}

// The view shares the image's scan lines rather than copying them; an indexed view copies once
// given its colour table.
const QImage& Surface::image() const
{
    fitImage();
    m_view = QImage(m_image.constBits(), m_area.width(), m_area.height(), m_image.bytesPerLine(),
        m_image.format());
    if (isIndexed(m_image))
        m_view.setColorTable(colourTable());
    return m_view;
}

void Surface::setPaceClock(std::unique_ptr<PaceClock> clock)
{
    m_clock = std::move(clock);
    m_pace = DisplayPace(displayStep, 0);
}

// Under X a flush waits for the last one, and sorts spent their time waiting: one paint a step.
void Surface::invalidate(const QRect& area)
{
    if (m_clock->waiting()) {
        addChanged(area);
        return;
    }
    const PaceClock::Ms now = m_clock->now();
    const DisplayPace::Decision decision = m_pace.askPaint(now);
    if (decision.step == DisplayPace::Step::Send) {
        update(area);
        return;
    }
    addChanged(area);
    m_clock->callAfter(decision.after, [this] { repaintChanged(); });
}

void Surface::addChanged(const QRect& area)
{
    m_changed += area;
    if (m_changed.rectCount() > mostRects)
        m_changed = m_changed.boundingRect();
}

void Surface::repaintChanged()
{
    m_pace.paintHeld(m_clock->now());
    update(m_changed);
    m_changed = QRegion();
}

void Surface::paintEvent(QPaintEvent* event)
{
    fitImage();
    m_pace.shown(m_clock->now());
    QPainter painter(this);
    const QRect shown(QPoint(), m_area);
    // One rectangle at a time: a bounding box of two far points, or Qt's clip of several, costs
    // more.
    for (const QRect& changed : event->region()) {
        const QRect area = changed & shown;
        if (area.isEmpty())
            continue;
        painter.setClipRect(area);
        if (isIndexed(m_image))
            paintIndexed(painter, area);
        else
            painter.drawImage(area, m_image, area);
    }
}

// Qt draws indexed images at several times a 32-bit copy's cost, so strips are looked up here.
void Surface::paintIndexed(QPainter& painter, const QRect& area)
{
    constexpr int stripRows = 8;
    if (m_strip.width() < area.width())
        m_strip = QImage(QSize(area.width(), stripRows), QImage::Format_RGB32);
    // Every index inside the shown area was written with a colour of the table.
    const QRgb* table = m_colours.data();
    const bool mono = isMono(m_image);
    for (int top = area.top(); top <= area.bottom(); top += stripRows) {
        const int rows = std::min(stripRows, area.bottom() + 1 - top);
        for (int row = 0; row < rows; ++row) {
            const uchar* in = m_image.constScanLine(top + row);
            auto* out = reinterpret_cast<QRgb*>(m_strip.scanLine(row));
            if (mono) {
                for (int x = 0; x < area.width(); ++x)
                    out[x] = table[indexAt(in, area.left() + x, true)];
            } else {
                in += area.left();
                for (int x = 0; x < area.width(); ++x)
                    out[x] = table[in[x]];
            }
        }
        painter.drawImage(QPoint(area.left(), top), m_strip, QRect(0, 0, area.width(), rows));
    }
}

void Surface::resizeEvent(QResizeEvent* event)
{
    fitImage();
    QWidget::resizeEvent(event);
}

// New area shows the background; Qt tells a hidden widget its size only when shown, so fit first.
void Surface::fitImage() const
{
    const QSize area = size();
    if (area == m_area)
        return;
    if (area.width() > m_image.width() || area.height() > m_image.height())
        growImage();
    const QSize kept = m_area.boundedTo(area);
    fillBackground(QRect(kept.width(), 0, area.width() - kept.width(), area.height()));
    fillBackground(QRect(0, kept.height(), kept.width(), area.height() - kept.height()));
    m_area = area;
}

// Only what is shown is carried over; the rest of the new image is drawn over before it shows.
void Surface::growImage() const
{
    const QSize area = size();
    const auto grown = [](int needed, int had) { return needed > had ? needed + headroom : had; };
    const QImage::Format format = m_image.isNull() ? QImage::Format_MonoLSB : m_image.format();
    QImage image(
        QSize(grown(area.width(), m_image.width()), grown(area.height(), m_image.height())),
        format);
    if (format != QImage::Format_RGB32)
        image.setColorTable(colourTable());
    const QSize kept = m_area.boundedTo(area);
    // Whole bytes: the bits of a last byte past the kept width are cleared with the new area.
    const int bytes = (kept.width() * image.depth() + 7) / 8;
    for (int y = 0; y < kept.height(); ++y)
        std::copy_n(m_image.constScanLine(y), bytes, image.scanLine(y));
    m_image = std::move(image);
}

// Straight into the scan lines: the fitting fills a strip at every pixel step, and a painter
// would cost more than the strip.
void Surface::fillBackground(const QRect& area) const
{
    const QRect inside = area & QRect(QPoint(), m_image.size());
    if (isMono(m_image)) {
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            clearBits(m_image.scanLine(y), inside.left(), inside.right());
        return;
    }
    if (m_image.format() == QImage::Format_Indexed8) {
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::fill_n(m_image.scanLine(y) + inside.left(), inside.width(), uchar(0));
        return;
    }
    const QRgb colour = m_background.rgb();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::fill_n(
            reinterpret_cast<QRgb*>(m_image.scanLine(y)) + inside.left(), inside.width(), colour);
}

} // namespace toolkit
