// The arithmetic of doCenterForm.
#include "app/centring.h"

#include <algorithm>

namespace app {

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
    return { tooWide ? free.left() : std::max(corner.x(), free.left()),
        tooTall ? free.top() : std::max(corner.y(), free.top()) };
}

} // namespace app
