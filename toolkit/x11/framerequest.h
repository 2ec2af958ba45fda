// The window manager's frame, asked for before the window is mapped, on X11.
#pragma once

#include <QMargins>
#include <QWindow>
#include <optional>

namespace toolkit::x11 {

// Asks the window manager for the frame it will draw around the window and waits a little for
// the answer, so that the first placement can count it in. Nothing where the platform is not
// X11 or the window manager does not offer the request.
std::optional<QMargins> foretellFrame(WId window);

} // namespace toolkit::x11
