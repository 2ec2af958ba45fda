// The free area of a monitor as the X11 window manager and its panels describe it.
#pragma once

#include <QRect>
#include <optional>

class QScreen;

namespace toolkit::x11 {

// The screen less the panels on it, in Qt's pixels, read from the window manager's work area
// and the struts of the panels; nothing where the platform is not X11. Qt reports a work area
// for a desktop of one screen only.
std::optional<QRect> panelFreeGeometry(const QScreen& screen);

} // namespace toolkit::x11
