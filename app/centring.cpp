// The arithmetic of doCenterForm.
#include "app/centring.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {
bool inside(const QRectF& box, const QRectF& area)
{
    return area.left() <= box.left() && box.right() <= area.right() && area.top() <= box.top()
        && box.bottom() <= area.bottom();
}

// Whether the square of the title bar's height at this place lies on one of the free areas.
bool onFreeArea(const std::vector<QRectF>& areas, QPointF corner, qreal title)
{
    const QRectF box(corner, QSizeF(title, title));
    return std::any_of(
        areas.begin(), areas.end(), [&box](const QRectF& area) { return inside(box, area); });
}

// The place nearest to wanted with the title bar's left end on the free area first and its close
// box on the free area second, if there is one.
std::optional<QPointF> nearestWithin(
    const QRectF& first, const QRectF& second, QPointF wanted, qreal width, qreal title)
{
    const qreal leftFrom = std::max(first.left(), second.left() - width + title);
    const qreal leftTo = std::min(first.right() - title, second.right() - width);
    const qreal topFrom = std::max(first.top(), second.top());
    const qreal topTo = std::min(first.bottom(), second.bottom()) - title;
    if (leftFrom > leftTo || topFrom > topTo)
        return {};
    return QPointF(
        std::clamp(wanted.x(), leftFrom, leftTo), std::clamp(wanted.y(), topFrom, topTo));
}

// Too wide for the free area: the place nearest to the one wanted where both ends of the title
// bar lie on a monitor's free area, the primary's tried first.
std::optional<QPointF> titleBarOnMonitors(
    const std::vector<QRectF>& areas, QPointF wanted, qreal width, qreal title)
{
    std::optional<QPointF> best;
    qreal bestDistance = 0;
    for (const QRectF& first : areas)
        for (const QRectF& second : areas)
            if (const std::optional<QPointF> place
                = nearestWithin(first, second, wanted, width, title)) {
                const qreal distance
                    = std::abs(place->x() - wanted.x()) + std::abs(place->y() - wanted.y());
                if (!best || distance < bestDistance) {
                    best = place;
                    bestDistance = distance;
                }
            }
    return best;
}

// A frame that would hang past the desktop's right edge, close box and all, moves back onto the
// monitor to its left, where there is one, as long as its corner stays on a monitor's free area.
qreal keptOnDesktop(const ScreenArea& screen, const std::vector<QRectF>& areas, QPointF corner,
    qreal width, qreal title)
{
    const qreal overhang = corner.x() + width - screen.desktop.right();
    if (overhang <= 0 || screen.desktop.left() >= screen.geometry.left())
        return corner.x();
    const qreal back = std::max(corner.x() - overhang, screen.desktop.left());
    return onFreeArea(areas, QPointF(back, corner.y()), title) ? back : corner.x();
}
} // namespace

QPointF centredPosition(const ScreenArea& screen, QSizeF windowTwips, qreal titleTwips)
{
    const QRectF& whole = screen.geometry;
    const qreal width = windowTwips.width();
    const qreal height = windowTwips.height();
    const QPointF centred(whole.left() + whole.width() / 2 - width / 2,
        whole.top() + whole.height() / 2 - height / 2 - centreLiftTwips);
    const QRectF& free = screen.available;
    // Along a side it is too large for, it starts where the free area starts, so that as
    // little as can be goes past the far edge; along a side it fits, it is moved into it.
    const qreal top = height > free.height()
        ? free.top()
        : std::clamp(centred.y(), free.top(), free.bottom() - height);
    if (width <= free.width())
        return { std::clamp(centred.x(), free.left(), free.right() - width), top };

    std::vector<QRectF> areas { free };
    areas.insert(areas.end(), screen.neighbours.begin(), screen.neighbours.end());
    const QPointF wanted(free.left(), top);
    if (const std::optional<QPointF> place = titleBarOnMonitors(areas, wanted, width, titleTwips))
        return *place;
    return { keptOnDesktop(screen, areas, wanted, width, titleTwips), top };
}

} // namespace app
