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
    if (windowTwips.width() > free.width() || windowTwips.height() > free.height())
        corner = { std::max(corner.x(), free.left()), std::max(corner.y(), free.top()) };
    return corner;
}

} // namespace app
