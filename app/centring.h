// Where doCenterForm puts a window: centred across, and a little above the middle.
#pragma once

#include <QPointF>
#include <QSizeF>

namespace app {

// The 150 twips lift the window above the exact centre; they apply to the top only. Nothing
// is clamped, so a window larger than the screen gets a negative position.
constexpr qreal centreLiftTwips = 150.0;

QPointF centredPosition(QSizeF screenTwips, QSizeF windowTwips);

} // namespace app
