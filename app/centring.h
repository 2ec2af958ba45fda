// Where doCenterForm puts a window: centred across the primary screen, a little above its middle,
// inside the part of it that its panels leave free.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace app {

// The 150 twips lift the window above the exact centre; they apply to the top only.
constexpr qreal centreLiftTwips = 150.0;

// The primary screen in twips, at its place in the desktop: the whole of it, the part of it the
// window manager leaves free of panels, the desktop of all screens around it, and the part of
// each other monitor that its panels leave free.
struct ScreenArea
{
    QRectF geometry;
    QRectF available;
    QRectF desktop;
    std::vector<QRectF> neighbours;
};

// The window's outer top left corner, for a window of this outer size whose title bar, with the
// close box at its right end, is titleTwips high.
//
// A window that fits the free area is centred on the whole screen and then moved into the free
// area, so that no panel covers its title bar. One that does not fit starts at the free area's
// edge along a side it is too large for, the rest going past the far edge; where a neighbouring
// monitor can show its close box, it is moved the least that puts both ends of its title bar on
// a monitor's free area. A window that no such place fits keeps its corner on the free area and
// moves back by what would hang past the desktop's right edge, while its corner stays on a
// monitor's free area.
QPointF centredPosition(const ScreenArea& screen, QSizeF windowTwips, qreal titleTwips = 0);

} // namespace app
