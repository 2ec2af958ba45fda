// Pixels kept in a QImage; a paint copies only the rectangle that needs it.
#include "toolkit/surface.h"

#include <QPaintEvent>
#include <QPainter>

namespace toolkit {

Surface::Surface(QColor background, QWidget* parent)
    : QWidget(parent)
    , m_background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void Surface::clear()
{
    m_image.fill(m_background);
    update();
}

void Surface::setPixel(int x, int y, QRgb colour)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    if (line[x] == colour)
        return;
    line[x] = colour;
    update(x, y, 1, 1);
}

void Surface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, m_image, area);
}

// A new size keeps the pixels that still fit; new area shows the background.
void Surface::resizeEvent(QResizeEvent* event)
{
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(m_background);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
    QWidget::resizeEvent(event);
}

} // namespace toolkit
