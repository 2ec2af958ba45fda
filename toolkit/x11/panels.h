// The free area of a monitor as the X11 window manager and its panels describe it.
#pragma once

#include <QRect>
#include <optional>

class QScreen;

namespace toolkit::x11 {

// The screen less its panels, in Qt's pixels; nothing off X11. Qt's own work area serves a desktop
// of one screen only.
std::optional<QRect> panelFreeGeometry(const QScreen& screen);

} // namespace toolkit::x11
