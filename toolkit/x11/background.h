// The colour the X server fills a window with where the program has not painted yet.
#pragma once

#include <QColor>
#include <QWindow>

namespace toolkit::x11 {

// The server fills new area of a window that grows, or that a window manager uncovers, with the
// window's background before the program's picture of the new size arrives; by default that is
// none, and the area shows whatever the server has there, often white. In the form's face colour
// it reads as the window's own face. Nothing where the platform is not X11.
void setServerBackground(WId window, QColor colour);

} // namespace toolkit::x11
