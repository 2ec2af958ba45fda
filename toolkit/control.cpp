// Twip geometry of a child widget, applied in whole pixels.
#include "toolkit/control.h"

namespace toolkit {

void Placement::attach(QWidget* widget, const TwipRect& rect)
{
    m_widget = widget;
    m_rect = rect;
    // A new widget comes with a size of its own, and an empty rectangle equals QRect(), so the
    // first placement is applied whatever it is.
    apply(true);
}

void Placement::setLeft(float twips)
{
    m_rect.left = twips;
    apply();
}

void Placement::setTop(float twips)
{
    m_rect.top = twips;
    apply();
}

void Placement::setWidth(float twips)
{
    m_rect.width = twips;
    apply();
}

void Placement::setHeight(float twips)
{
    m_rect.height = twips;
    apply();
}

void Placement::setRect(const TwipRect& rect)
{
    m_rect = rect;
    apply();
}

void Placement::apply(bool force)
{
    const QRect pixels = toPixels(m_rect);
    if (!m_widget || (pixels == m_shown && !force))
        return;
    m_shown = pixels;
    ++m_pixelChanges;
    m_widget->setGeometry(pixels);
}

} // namespace toolkit
