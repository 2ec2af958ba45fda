// Where doCenterForm puts a window: centred across the primary screen, a little above its middle.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace app {

// The 150 twips lift the window above the exact centre; they apply to the top only.
constexpr qreal centreLiftTwips = 150.0;

// The primary screen in twips, at its place in the desktop: the whole of it, the part of it the
// window manager leaves free of panels, and the desktop of all screens around it.
struct ScreenArea
{
    QRectF geometry;
    QRectF available;
    QRectF desktop;
};

// The window's outer top left corner. A window that fits the free area is centred on the whole
// screen, the panels counted in. One that does not fit keeps its corner inside the free area,
// where its title bar and the count field can still be reached, and starts at the free area's
// edge along a side it is too large for; the rest of it goes past the right or bottom edge, or,
// where that is the desktop's right edge and another monitor lies to the left, the frame moves
// back so that its close box stays on a screen and the rest shows on that monitor.
QPointF centredPosition(const ScreenArea& screen, QSizeF windowTwips);

} // namespace app
