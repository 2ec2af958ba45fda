// The part of one monitor that the desktop's panels leave free, from what the window manager
// publishes about them.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolkit::x11 {

// A panel's claim on the desktop, as _NET_WM_STRUT_PARTIAL puts it: how far it reaches in from
// each edge of the whole X screen, and from where to where along that edge (both included).
struct Strut
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;
};

// The strut of _NET_WM_STRUT_PARTIAL (12 values) or _NET_WM_STRUT (4, whole edges); none otherwise.
std::optional<Strut> strutOf(const std::vector<std::uint32_t>& values, QSize desktop);

// What the window manager says about the panels, in the X screen's pixels.
struct Panels
{
    QSize desktop; // the whole X screen, whose edges the struts count from
    std::optional<QRect> workArea; // _NET_WORKAREA of the current desktop
    std::vector<Strut> struts; // one for each window that reserves an edge
    std::vector<QRect> monitorAreas; // _GTK_WORKAREAS_D<n>: one free area a monitor
};

// The monitor less its panels: a manager's own area a monitor where listed, else each strut cuts
// its edge; the desktop's one work area only where no window claims a strut.
QRect freeArea(QRect monitor, const Panels& panels);

} // namespace toolkit::x11
