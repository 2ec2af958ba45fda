// The free area of a monitor, from the work area, the panels' struts or the window manager's
// areas a monitor.
#include "toolkit/x11/freearea.h"

#include <algorithm>

namespace toolkit::x11 {

namespace {
int value(const std::vector<std::uint32_t>& values, std::size_t i)
{
    return static_cast<int>(std::min<std::uint32_t>(values[i], 1U << 30));
}

// The strips a strut reserves, each as a rectangle of the desktop.
struct Strips
{
    QRect left, right, top, bottom;
};

Strips stripsOf(const Strut& s, QSize desktop)
{
    const auto span = [](int start, int end) { return end - start + 1; };
    return { QRect(0, s.leftStartY, s.left, span(s.leftStartY, s.leftEndY)),
        QRect(desktop.width() - s.right, s.rightStartY, s.right, span(s.rightStartY, s.rightEndY)),
        QRect(s.topStartX, 0, span(s.topStartX, s.topEndX), s.top),
        QRect(s.bottomStartX, desktop.height() - s.bottom, span(s.bottomStartX, s.bottomEndX),
            s.bottom) };
}

QRect cutByStrut(QRect free, const Strut& strut, QSize desktop)
{
    const Strips strips = stripsOf(strut, desktop);
    const QRect monitor = free;
    if (strips.left.intersects(monitor))
        free.setLeft(std::max(free.left(), strips.left.right() + 1));
    if (strips.right.intersects(monitor))
        free.setRight(std::min(free.right(), strips.right.left() - 1));
    if (strips.top.intersects(monitor))
        free.setTop(std::max(free.top(), strips.top.bottom() + 1));
    if (strips.bottom.intersects(monitor))
        free.setBottom(std::min(free.bottom(), strips.bottom.top() - 1));
    return free;
}

// The listed area that lies on the monitor; an empty one where none does.
QRect listedArea(QRect monitor, const std::vector<QRect>& areas)
{
    QRect best;
    for (const QRect& area : areas) {
        const QRect on = area.intersected(monitor);
        if (on.width() * on.height() > best.width() * best.height())
            best = on;
    }
    return best;
}

QRect panelFree(QRect monitor, const Panels& panels)
{
    if (!panels.monitorAreas.empty())
        return listedArea(monitor, panels.monitorAreas);
    if (!panels.struts.empty()) {
        QRect free = monitor;
        for (const Strut& strut : panels.struts)
            free = cutByStrut(free, strut, panels.desktop);
        return free;
    }
    return panels.workArea ? panels.workArea->intersected(monitor) : monitor;
}
} // namespace

std::optional<Strut> strutOf(const std::vector<std::uint32_t>& values, QSize desktop)
{
    Strut s;
    if (values.size() == 12) {
        s = { value(values, 0), value(values, 1), value(values, 2), value(values, 3),
            value(values, 4), value(values, 5), value(values, 6), value(values, 7),
            value(values, 8), value(values, 9), value(values, 10), value(values, 11) };
    } else if (values.size() == 4) {
        const int lastX = desktop.width() - 1;
        const int lastY = desktop.height() - 1;
        s = { value(values, 0), value(values, 1), value(values, 2), value(values, 3), 0, lastY, 0,
            lastY, 0, lastX, 0, lastX };
    } else {
        return {};
    }
    if (s.left == 0 && s.right == 0 && s.top == 0 && s.bottom == 0)
        return {};
    return s;
}

// A panel that would leave nothing of the monitor is taken for a mistake of its own.
QRect freeArea(QRect monitor, const Panels& panels)
{
    const QRect free = panelFree(monitor, panels);
    return free.isEmpty() ? monitor : free;
}

} // namespace toolkit::x11
