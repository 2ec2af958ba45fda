// The pen of the line fills its whole widget.
#include "toolkit/line.h"

#include "toolkit/twips.h"

#include <QPainter>

namespace toolkit {

Line::Line(QColor colour, int pixelWidth, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_pixelWidth(pixelWidth)
{
    // Without this the line would take the clicks meant for whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Line::placeHorizontal(float x1, float x2, float y)
{
    const int left = toPixels(x1);
    // Both end pixels count, hence the + 1: 120 to 240 twips, at 15 a pixel, covers pixels 8 to
    // 16, nine wide.
    setGeometry(left, toPixels(y), toPixels(x2) - left + 1, m_pixelWidth);
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

} // namespace toolkit
