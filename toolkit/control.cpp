// Twip geometry of a child widget, applied in whole pixels.
#include "toolkit/control.h"

namespace toolkit {

void Placement::attach(const TwipRect& rect)
{
    m_rect = rect;
    // A new widget has a size of its own and an empty rectangle equals QRect(): apply the first
    // anyway.
    apply(true);
}

void Placement::setLeft(float twips) { setEdge(&TwipRect::left, twips); }
void Placement::setTop(float twips) { setEdge(&TwipRect::top, twips); }
void Placement::setWidth(float twips) { setEdge(&TwipRect::width, twips); }
void Placement::setHeight(float twips) { setEdge(&TwipRect::height, twips); }

void Placement::setEdge(float TwipRect::*edge, float twips)
{
    m_rect.*edge = twips;
    apply();
}

void Placement::apply(bool force)
{
    const QRect pixels = toPixels(m_rect);
    QWidget* widget = placed();
    if (!widget || (pixels == m_shown && !force))
        return;
    m_shown = pixels;
    ++m_pixelChanges;
    widget->setGeometry(pixels);
}

} // namespace toolkit
