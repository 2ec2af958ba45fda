// Pixels kept in a QImage; at most one paint a frame, copying only the rectangle that needs it.
#include "toolkit/surface.h"

#include "toolkit/accessibleroles.h"

#include <QPaintEvent>
#include <QPainter>

namespace toolkit {

namespace {
// About one frame of a 60 Hz display: more repaints than that a second nobody sees.
constexpr qint64 frameMs = 16;
// A region of more rectangles than this costs more to merge than its bounding box to paint.
constexpr int mostRects = 32;
} // namespace

Surface::Surface(QColor background, QWidget* parent)
    : QWidget(parent)
    , m_background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_nextFrame, &QTimer::timeout, this, &Surface::repaintChanged);
    installAccessibleRoles();
}

void Surface::clear()
{
    fitImage();
    m_image.fill(m_background);
    invalidate(rect());
}

void Surface::setPixel(int x, int y, QRgb colour)
{
    fitImage();
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    if (line[x] == colour)
        return;
    line[x] = colour;
    invalidate(QRect(x, y, 1, 1));
}

// Every repaint ends in a flush to the display, and under X the next flush that touches the
// same pixels waits for the server to finish the last one; at thousands of exchanges a second
// a sort spent its time waiting. So a frame has one paint: what is drawn before it goes into
// it, what is drawn after it waits for the frame's end. The timer runs only while changes
// wait, so a window at rest has none.
void Surface::invalidate(const QRect& area)
{
    if (m_nextFrame.isActive()) {
        addChanged(area);
        return;
    }
    if (m_paintAsked || !m_sincePaint.isValid() || m_sincePaint.elapsed() >= frameMs) {
        m_paintAsked = true;
        update(area);
        return;
    }
    addChanged(area);
    m_nextFrame.start(static_cast<int>(frameMs - m_sincePaint.elapsed()));
}

void Surface::addChanged(const QRect& area)
{
    m_changed += area;
    if (m_changed.rectCount() > mostRects)
        m_changed = m_changed.boundingRect();
}

void Surface::repaintChanged()
{
    m_paintAsked = true;
    update(m_changed);
    m_changed = QRegion();
}

void Surface::paintEvent(QPaintEvent* event)
{
    m_paintAsked = false;
    m_sincePaint.start();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, m_image, area);
}

void Surface::resizeEvent(QResizeEvent* event)
{
    fitImage();
    QWidget::resizeEvent(event);
}

// A new size keeps the pixels that still fit; new area shows the background. Qt tells a hidden
// widget of its new size only when it is shown, so drawing while hidden fits the image first.
void Surface::fitImage() const
{
    if (m_image.size() == size())
        return;
    QImage fitted(size(), QImage::Format_RGB32);
    fitted.fill(m_background);
    if (!m_image.isNull()) {
        QPainter painter(&fitted);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(fitted);
}

} // namespace toolkit
