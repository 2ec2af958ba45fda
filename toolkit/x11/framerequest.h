// The window manager's frame, asked for before the window is mapped, on X11.
#pragma once

#include <QMargins>
#include <QWindow>
#include <optional>

namespace toolkit::x11 {

// The frame the window manager will draw, asked and briefly waited for so the first placement
// counts it; nothing where not offered.
std::optional<QMargins> foretellFrame(WId window);

} // namespace toolkit::x11
