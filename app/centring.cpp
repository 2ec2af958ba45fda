// The arithmetic of doCenterForm.
#include "app/centring.h"

#include <algorithm>

namespace app {

namespace {
// A frame that would hang past the desktop's right edge, close box and all, moves back onto the
// monitor to its left, where there is one; the rest of it shows there.
qreal keptOnDesktop(const ScreenArea& screen, qreal left, qreal width)
{
    const qreal overhang = left + width - screen.desktop.right();
    if (overhang <= 0 || screen.desktop.left() >= screen.geometry.left())
        return left;
    return std::max(left - overhang, screen.desktop.left());
}
} // namespace

QPointF centredPosition(const ScreenArea& screen, QSizeF windowTwips)
{
    const QRectF& whole = screen.geometry;
    QPointF corner(whole.left() + whole.width() / 2 - windowTwips.width() / 2,
        whole.top() + whole.height() / 2 - windowTwips.height() / 2 - centreLiftTwips);
    const QRectF& free = screen.available;
    const bool tooWide = windowTwips.width() > free.width();
    const bool tooTall = windowTwips.height() > free.height();
    if (!tooWide && !tooTall)
        return corner;
    // Along a side it is too large for, it starts where the free area starts, so that as
    // little as can be goes past the far edge.
    const qreal left = tooWide ? free.left() : std::max(corner.x(), free.left());
    return { keptOnDesktop(screen, left, windowTwips.width()),
        tooTall ? free.top() : std::max(corner.y(), free.top()) };
}

} // namespace app
