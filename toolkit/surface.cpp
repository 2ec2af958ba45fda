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
    fitImage();
    m_image.fill(m_background);
    update();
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
    update(x, y, 1, 1);
}

void Surface::paintEvent(QPaintEvent* event)
{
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
