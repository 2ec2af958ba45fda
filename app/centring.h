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

// The outer top left corner of a window whose title bar is titleTwips high. One that fits is
// centred on the whole screen, then moved into the free area; one too wide is moved the least
// that puts both ends of its title bar, the close box at the right, on a monitor's free area.
QPointF centredPosition(const ScreenArea& screen, QSizeF windowTwips, qreal titleTwips = 0);

} // namespace app
